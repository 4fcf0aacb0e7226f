// The one-line progress indicator on standard error: arithmetic, pass and
// the estimated time left, redrawn at most ten times a second and erased
// when done.
#pragma once

#include <chrono>
#include <string>

namespace kluven::suite {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // Draws only when `enabled`.
  explicit Progress(bool enabled) : enabled_(enabled) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { Clear(); }

  bool Enabled() const { return enabled_; }

  // After a pass that ended at `now`; passes count warm-up and timed ones.
  void Update(const std::string& arithmetic, int pass, int passes, double secondsLeft, Clock::time_point now) {
    if (!enabled_ || now - lastDrawn_ < std::chrono::milliseconds(100)) {
      return;
    }
    Draw(arithmetic, pass, passes, secondsLeft);
    lastDrawn_ = now;
  }
  void Clear();

 private:
  void Draw(const std::string& arithmetic, int pass, int passes, double secondsLeft);

  bool enabled_;
  bool drawn_ = false;
  Clock::time_point lastDrawn_{};
};

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

}  // namespace kluven::suite
