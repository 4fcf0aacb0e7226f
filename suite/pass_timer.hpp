// The timed passes of one arithmetic: warm-up passes untimed, then each
// timed pass between two reads of the host's monotonic clock.
#pragma once

#include "suite/arithmetic.hpp"
#include "suite/progress.hpp"

#include <cstdint>
#include <vector>

namespace kluven::suite {

struct PassPlan {
  std::int32_t iterations = 0;
  int warmupPasses = 0;
  int timedPasses = 0;
};

// Runs the plan on `arithmetic` and returns the timed passes' durations in
// nanoseconds. `secondsAfter` is the estimated time of the arithmetics still
// to come, for the progress line.
std::vector<std::int64_t> TimePasses(Arithmetic& arithmetic, const PassPlan& plan, Progress& progress,
                                     double secondsAfter);

}  // namespace kluven::suite
