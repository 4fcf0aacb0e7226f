/*
 * Reduces pass times to their minimum, median and median absolute deviation, working in double so
 * that halves survive.
 */
#include "suite/statistics.hpp"

#include <algorithm>
#include <cmath>

namespace kluven::suite {
namespace {

// Needs at least one value; {1, 2, 4, 9} gives 3.
double MedianOfSorted(const std::vector<double>& sorted) {
  const std::size_t middle = sorted.size() / 2;
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace

PassStatistics Summarize(std::vector<std::int64_t> times) {
  std::vector<double> sorted(times.begin(), times.end());
  std::sort(sorted.begin(), sorted.end());
  PassStatistics statistics;
  statistics.minimum = sorted.front();
  statistics.median = MedianOfSorted(sorted);
  // Overwrites the times, so minimum and median must be taken before. For {1, 2, 4, 9} the
  // deviations are 2, 1, 1, 6, with median 1.5.
  for (double& t : sorted) {
    t = std::fabs(t - statistics.median);
  }
  std::sort(sorted.begin(), sorted.end());
  statistics.medianAbsoluteDeviation = MedianOfSorted(sorted);
  return statistics;
}

}  // namespace kluven::suite
