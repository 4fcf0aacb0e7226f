// Figures of a set of samples, free of any output format: the summary of
// one arithmetic's pass times, the distribution-free 95 % interval of a
// median, outliers by Tukey's fences, the paired ratio of two
// arithmetics' samples from the same rounds, and the bootstrap's resampling
// and percentile interval.
#pragma once

#include "suite/base/random.hpp"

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
  double medianWithoutOutliers = 0;  // the median of the samples within the fences
  double lagOneAutocorrelation = 0;  // of the samples in the order given; 0 below 3 samples
  double effectiveCount = 0;         // The median of the last third of `series` over that of the first, minus
// 1: how far the run drifted; 0 below 9 values.
double ThirdsTrend(const std::vector<double>& series);

// n (1 - r1) / (1 + r1) for r1 > 0, else n
};

// Below this many samples no pair of order statistics covers the median
// with 95 %: the interval is then the whole range, which covers it with
// 1 - 2^(1 - n).
inline constexpr std::size_t kFewestFor95 = 6;

// `samples` (in the order taken) must not be empty. The median of an even
// count is the mean of the middle two. Neighbouring samples are often
// alike (a processor's state lasts longer than a sample), and n such
// samples tell as much as fewer independent ones: the median's interval is
// taken at the rank for the effective count, scaled back to n.
SampleStatistics Summarize(std::vector<double> samples);

// The lag-1 autocorrelation of `series` in its order; 0 below 3 values or
// when they are all equal.
double LagOneAutocorrelation(const std::vector<double>& series);

// The median of the last third of `series` over that of the first, minus
// 1: how far the run drifted; 0 below 9 values.
double ThirdsTrend(const std::vector<double>& series);

// n (1 - r1) / (1 + r1) for a positive lag-1 autocorrelation r1, at least 1;
// n when r1 <= 0.
double EffectiveCount(std::size_t n, double r1);

// The 97.5 % point of Student's t with `degrees` of freedom (>= 1; a
// fraction is rounded down, which widens).
double StudentT975(double degrees);

// The 1-based rank j of the order statistics [x(j), x(n - j + 1)] that
// cover the median of n samples with at least 95 %: the largest j with
// 2 P(B <= j - 1) <= 0.05, B ~ Binomial(n, 1/2); 1 when n < kFewestFor95.
std::size_t MedianIntervalRank(std::size_t n);

// The median of ascending `sorted` values and its 95 % interval.
double MedianOfSorted(const std::vector<double>& sorted);
// The median of `values` in any order (not empty).
double Median(std::vector<double> values);
Interval MedianIntervalOfSorted(const std::vector<double>& sorted);

// The ratio of paired samples (the same rounds): exp of the median of
// log(numerator_i / denominator_i) with its 95 % interval. Pairs with a
// zero or non-finite time are left out; nothing left gives NaN.
struct RatioEstimate {
  double value = 0;
  Interval interval;
};
RatioEstimate PairedRatio(const std::vector<double>& numerator, const std::vector<double>& denominator);

// A bootstrap resample: as many values as `from` has, drawn from it with
// replacement.
void Resample(const std::vector<double>& from, std::vector<double>& into, SuiteRandom& random);

// A moving-block bootstrap resample: blocks of `block` neighbours from
// random starts, end to end, cut to the length of `from`; block 1 is the
// plain resample.
void BlockResample(const std::vector<double>& from, std::size_t block, std::vector<double>& into, SuiteRandom& random);

// The block length for a series with lag-1 autocorrelation r1: n over the
// effective count, rounded up.
std::size_t BlockLength(std::size_t n, double r1);

// The 2.5 % and 97.5 % points of a bootstrap's statistics (not empty), each
// the nearest order statistic.
Interval PercentileInterval(std::vector<double> statistics);

}  // namespace kluven::suite
