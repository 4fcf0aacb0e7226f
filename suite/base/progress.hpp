// The one-line progress indicator on standard error: what the run is doing
// (estimating an arithmetic, round r of R, plotting one) and the time left
// as h:mm:ss once there is an estimate. Nothing shows until the run has
// lasted `after`; then it is redrawn at most ten times a second within a
// phase, at once for a new one, and erased when done. Time comes in as the caller's readings, so what shows when is
// decided by the clock the caller holds, never by the speed of the machine.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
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

  // At `now`, doing `activity`, with `secondsLeft` when it can be told. The
  // first word of `activity` is its phase ("estimating", "round",
  // "plotting"): a new phase is drawn at once, so none goes unseen.
  void Update(const std::string& activity, std::optional<double> secondsLeft, Clock::time_point now) {
    const std::string phase = activity.substr(0, activity.find(' '));
    if (!enabled_ || now - start_ < after_ ||
        (drawn_ && phase == phase_ && now - lastDrawn_ < std::chrono::milliseconds(100))) {
      return;
    }
    Draw(activity, secondsLeft);
    lastDrawn_ = now;
    phase_ = phase;
  }
  void Clear();

 private:
  void Draw(const std::string& activity, std::optional<double> secondsLeft);

  bool enabled_;
  Clock::time_point start_;
  Clock::duration after_;
  std::FILE* sink_;
  bool drawn_ = false;
  Clock::time_point lastDrawn_{};
  std::string phase_;
};

// Whole seconds, rounded up, as h:mm:ss (hours as many digits as needed).
std::string HoursMinutesSeconds(double seconds);

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

// How long a run lasts before its progress line shows: a second, or the
// seconds in KLUVEN_SUITE_PROGRESS_AFTER (a plain decimal number; anything
// else is ignored).
Progress::Clock::duration ProgressDelay();

}  // namespace kluven::suite
