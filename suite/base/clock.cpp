#include "suite/base/clock.hpp"

namespace kluven::suite {

std::chrono::nanoseconds ClockResolution(SuiteClock& clock) {
  std::chrono::nanoseconds smallest{0};
  for (int trial = 0; trial < 200; ++trial) {
    const SuiteClock::TimePoint first = clock.Now();
    SuiteClock::TimePoint next = clock.Now();
    // A clock that does not move within this many reads is not waited for.
    for (int read = 0; next == first && read < 10000; ++read) {
      next = clock.Now();
    }
    const auto step = std::chrono::duration_cast<std::chrono::nanoseconds>(next - first);
    if (step.count() > 0 && (smallest.count() == 0 || step < smallest)) {
      smallest = step;
    }
  }
  return smallest;
}

}  // namespace kluven::suite
