// The host clock as the measurement reads it: an interface, so that a test
// can hand the measurement a clock it moves itself, and a wrapper that
// never lets time run backwards.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace kluven::suite {

class SuiteClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~SuiteClock() = default;
  virtual TimePoint Now() = 0;
};

// The host's monotonic clock.
class SteadyClock final : public SuiteClock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
};

// A reading earlier than the latest counts as no time passed: it gives the
// latest again, until the clock is past it. Each step back is counted, so
// the report can say the clock went backwards. No interval measured through
// it is ever negative.
class ForwardClock final : public SuiteClock {
 public:
  explicit ForwardClock(SuiteClock& clock) : clock_(clock), lastReading_(clock.Now()), latest_(lastReading_) {}

  TimePoint Now() override {
    const TimePoint reading = clock_.Now();
    if (reading < lastReading_) {
      ++stepsBack_;
    }
    lastReading_ = reading;
    latest_ = std::max(latest_, reading);
    return latest_;
  }
  std::int64_t StepsBack() const { return stepsBack_; }

 private:
  SuiteClock& clock_;
  TimePoint lastReading_;
  TimePoint latest_;
  std::int64_t stepsBack_ = 0;
};

// The smallest step the clock is seen to take: the least positive
// difference of consecutive distinct readings over a few hundred tries.
// Zero when it never moved.
std::chrono::nanoseconds ClockResolution(SuiteClock& clock);

}  // namespace kluven::suite
