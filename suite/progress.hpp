// The one-line progress indicator on standard error: arithmetic, pass and
// the estimated time left. Nothing shows until the run has lasted `after`;
// then it is redrawn at most ten times a second and erased when done.
// Time comes in as the caller's readings, so what shows when is decided by
// the clock the caller holds, never by the speed of the machine.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace kluven::suite {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // Draws on `sink` only when `enabled`, and only from `after` past `start`.
  Progress(bool enabled, Clock::time_point start, Clock::duration after, std::FILE* sink = stderr)
      : enabled_(enabled), start_(start), after_(after), sink_(sink) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { Clear(); }

  bool Enabled() const { return enabled_; }

  // After a pass that ended at `now`; passes count warm-up and timed ones.
  void Update(const std::string& arithmetic, int pass, int passes, double secondsLeft, Clock::time_point now) {
    if (!enabled_ || now - start_ < after_ || (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100))) {
      return;
    }
    Draw(arithmetic, pass, passes, secondsLeft);
    lastDrawn_ = now;
  }
  void Clear();

 private:
  void Draw(const std::string& arithmetic, int pass, int passes, double secondsLeft);

  bool enabled_;
  Clock::time_point start_;
  Clock::duration after_;
  std::FILE* sink_;
  bool drawn_ = false;
  Clock::time_point lastDrawn_{};
};

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

// How long a run lasts before its progress line shows: a second, or the
// seconds in KLUVEN_SUITE_PROGRESS_AFTER (a plain decimal number; anything
// else is ignored).
Progress::Clock::duration ProgressDelay();

}  // namespace kluven::suite
