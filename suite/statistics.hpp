#pragma once

#include <cstdint>
#include <vector>

namespace kluven::suite {

// Figures of a set of pass times, in nanoseconds.
struct PassStatistics {
  double minimum = 0;
  double median = 0;
  double medianAbsoluteDeviation = 0;  // median of |t - median|
};

// `times` must not be empty. The median of an even count is the mean of
// the middle two.
PassStatistics Summarize(std::vector<std::int64_t> times);

}  // namespace kluven::suite
