// Figures of a set of samples, free of any output format: the summary of
// one arithmetic's pass times, the distribution-free 95 % interval of a
// median, outliers by Tukey's fences, and the paired ratio of two
// arithmetics' samples from the same rounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kluven::suite {

struct Interval {
  double low = 0;
  double high = 0;
};

struct SampleStatistics {
  std::size_t count = 0;
  double minimum = 0;
  double median = 0;
  double mean = 0;
  double standardDeviation = 0;  // with n - 1; 0 for one sample
  double medianAbsoluteDeviation = 0;  // median of |x - median|
  double maximum = 0;
  Interval medianInterval;  // covers the median with at least 95 %, when count >= kFewestFor95
  std::size_t outliers = 0;  // beyond Tukey's fences, 1.5 interquartile ranges outside the quartiles
};

// Below this many samples no pair of order statistics covers the median
// with 95 %: the interval is then the whole range, which covers it with
// 1 - 2^(1 - n).
inline constexpr std::size_t kFewestFor95 = 6;

// `samples` must not be empty. The median of an even count is the mean of
// the middle two.
SampleStatistics Summarize(std::vector<double> samples);

// The 1-based rank j of the order statistics [x(j), x(n - j + 1)] that
// cover the median of n samples with at least 95 %: the largest j with
// 2 P(B <= j - 1) <= 0.05, B ~ Binomial(n, 1/2); 1 when n < kFewestFor95.
std::size_t MedianIntervalRank(std::size_t n);

// The median of ascending `sorted` values and its 95 % interval.
double MedianOfSorted(const std::vector<double>& sorted);
Interval MedianIntervalOfSorted(const std::vector<double>& sorted);

// The ratio of paired samples (the same rounds): exp of the median of
// log(numerator_i / denominator_i) with its 95 % interval. Pairs with a
// zero or non-finite time are left out; nothing left gives NaN.
struct RatioEstimate {
  double value = 0;
  Interval interval;
};
RatioEstimate PairedRatio(const std::vector<double>& numerator, const std::vector<double>& denominator);

}  // namespace kluven::suite
