/*
 * Turns timing samples into medians, intervals, ratios and bootstrap resamples. Summarize needs
 * its samples in the order taken: it reads the correlation between neighbours first, then sorts
 * its own copy for the order statistics. That correlation gives the effective count, which in turn
 * picks the rank of the median's interval, and BlockLength uses the same count to size blocks for
 * BlockResample. Functions that take `sorted` rely on the caller for ascending, non-empty input.
 * Nothing is kept between calls; only the generator passed to the resamplers advances.
 */
#include "suite/measure/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace kluven::suite {
namespace {

// The q-quantile of ascending values by linear interpolation between order
// statistics (position q (n - 1)).
double QuantileOfSorted(const std::vector<double>& sorted, double q) {
  // With no values size() - 1 would wrap round, so at least one is required. Four values at q =
  // 0.25 give position 0.75, three quarters of the way from the first to the second.
  const double position = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  // Held at the last index, for q = 1 or a single sample.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// For 1, 2, 3, 4, 100 the quartiles are 2 and 4, the reach 3 and the fences -1 and 7, so 100
// counts. The comparisons are strict: a value on a fence stays inside, as in MedianWithin, which
// must split the samples the same way.
std::size_t TukeyOutliers(const std::vector<double>& sorted) {
  const double q1 = QuantileOfSorted(sorted, 0.25);
  const double q3 = QuantileOfSorted(sorted, 0.75);
  const double reach = 1.5 * (q3 - q1);
  return static_cast<std::size_t>(std::count_if(sorted.begin(), sorted.end(), [&](double x) {
    return x < q1 - reach || x > q3 + reach;
  }));
}

}  // namespace

std::size_t MedianIntervalRank(std::size_t n) {
  // P(B <= k) summed upwards, each term from the last in logarithms, since
  // P(B = 0) = 2^-n is below the smallest double for long runs (the first
  // terms then add nothing, as they should).
  const double count = static_cast<double>(n);
  double logTerm = -count * std::log(2.0);  // log P(B = k)
  double tail = std::exp(logTerm);          // P(B <= k)
  std::size_t j = 1;
  // The tail is tested before rank k + 1 is accepted. For n = 9 the doubled tails are 0.004, 0.039
  // and 0.18, so the loop stops with j = 2; for n = 5 the first is already 0.0625 and j stays 1.
  for (std::size_t k = 0; 2 * tail <= 0.05 && k < n; ++k) {
    j = k + 1;
    // Neighbouring binomial coefficients differ by the factor (n - k) / (k + 1).
    logTerm += std::log((count - static_cast<double>(k)) / static_cast<double>(k + 1));
    tail += std::exp(logTerm);
  }
  return j;
}

double MedianOfSorted(const std::vector<double>& sorted) {
  const std::size_t middle = sorted.size() / 2;
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return MedianOfSorted(values);
}

Interval MedianIntervalOfSorted(const std::vector<double>& sorted) {
  const std::size_t j = MedianIntervalRank(sorted.size());
  // The rank is 1-based and the indexes are not: j = 2 of nine values takes indexes 1 and 7, one
  // value left out at either end.
  return {sorted[j - 1], sorted[sorted.size() - j]};
}

double LagOneAutocorrelation(const std::vector<double>& series) {
  if (series.size() < 3) {
    return 0;
  }
  const double mean = std::accumulate(series.begin(), series.end(), 0.0) / static_cast<double>(series.size());
  double lagged = 0;
  double squares = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    squares += (series[i] - mean) * (series[i] - mean);
    if (i > 0) {
      lagged += (series[i] - mean) * (series[i - 1] - mean);
    }
  }
  // Equal samples leave no variance to divide by. The series 1, 2, 3, 4 gives 1.25 / 5 = 0.25.
  return squares > 0 ? lagged / squares : 0;
}

double ThirdsTrend(const std::vector<double>& series) {
  // Rounded down, so the remainder falls to the middle: ten values compare the first three with
  // the last three.
  const std::size_t third = series.size() / 3;
  if (third < 3) {
    return 0;
  }
  const auto begin = series.begin();
  const double first = Median(std::vector<double>(begin, begin + static_cast<std::ptrdiff_t>(third)));
  const double last = Median(std::vector<double>(series.end() - static_cast<std::ptrdiff_t>(third), series.end()));
  return first > 0 ? last / first - 1 : 0;
}

double EffectiveCount(std::size_t n, double r1) {
  const double count = static_cast<double>(n);
  // 60 samples with r1 = 0.5 count as 60 * 0.5 / 1.5 = 20. A negative r1 would raise the count
  // above n, hence the plain n there.
  return r1 > 0 ? std::max(1.0, count * (1 - r1) / (1 + r1)) : count;
}

double StudentT975(double degrees) {
  static constexpr double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                      2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                      2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
  const double whole = std::max(1.0, std::floor(degrees));
  if (whole <= 30) {
    return kTable[static_cast<std::size_t>(whole) - 1];
  }
  // Past the table, the first terms of the expansion around the normal's 1.96.
  const double z = 1.959964;
  // At 31 degrees this gives about 2.039, just under the table's last entry, 2.042.
  return z + (z * z * z + z) / (4 * whole) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * whole * whole);
}

// The median's interval of ascending `sorted` values taken at the rank for
// `effective` independent samples, scaled to the n given.
Interval DependentMedianInterval(const std::vector<double>& sorted, double effective) {
  const std::size_t n = sorted.size();
  const auto byEffective = static_cast<std::size_t>(std::floor(effective));
  if (byEffective >= n) {
    return MedianIntervalOfSorted(sorted);
  }
  // What is scaled is the share of samples left out below the interval, not the rank itself. With
  // n = 60 and 20 effective samples the rank is 6, the share 5 / 20, and j = 15 + 1 = 16: the
  // interval runs from the 16th to the 45th value.
  const double fraction = static_cast<double>(MedianIntervalRank(std::max<std::size_t>(byEffective, 1)) - 1) /
                          static_cast<double>(std::max<std::size_t>(byEffective, 1));
  const std::size_t j = std::min(n / 2, static_cast<std::size_t>(std::floor(fraction * static_cast<double>(n)))) + 1;
  return {sorted[j - 1], sorted[n - j]};
}

double MedianWithin(const std::vector<double>& sorted) {
  const double q1 = QuantileOfSorted(sorted, 0.25);
  const double q3 = QuantileOfSorted(sorted, 0.75);
  const double reach = 1.5 * (q3 - q1);
  std::vector<double> within;
  // copy_if keeps the ascending order, so the result needs no second sort.
  std::copy_if(sorted.begin(), sorted.end(), std::back_inserter(within),
               [&](double x) { return x >= q1 - reach && x <= q3 + reach; });
  return within.empty() ? MedianOfSorted(sorted) : MedianOfSorted(within);
}

SampleStatistics Summarize(std::vector<double> samples) {
  SampleStatistics s;
  // Must come before the sort, which destroys the order the correlation is about.
  s.lagOneAutocorrelation = LagOneAutocorrelation(samples);
  s.effectiveCount = EffectiveCount(samples.size(), s.lagOneAutocorrelation);
  std::sort(samples.begin(), samples.end());
  s.count = samples.size();
  s.minimum = samples.front();
  s.maximum = samples.back();
  s.median = MedianOfSorted(samples);
  s.medianInterval = DependentMedianInterval(samples, s.effectiveCount);
  s.outliers = TukeyOutliers(samples);
  s.medianWithoutOutliers = MedianWithin(samples);
  const double n = static_cast<double>(samples.size());
  s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / n;
  double squares = 0;
  for (const double x : samples) {
    squares += (x - s.mean) * (x - s.mean);
  }
  s.standardDeviation = samples.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
  // The samples are overwritten by their distances from the median, so whatever needs their values
  // has to stand above. The distances fall and then rise again, hence the second sort.
  for (double& x : samples) {
    x = std::fabs(x - s.median);
  }
  std::sort(samples.begin(), samples.end());
  s.medianAbsoluteDeviation = MedianOfSorted(samples);
  return s;
}

RatioEstimate PairedRatio(const std::vector<double>& numerator, const std::vector<double>& denominator) {
  std::vector<double> logs;
  // Samples pair by index; the surplus of the longer side is ignored.
  for (std::size_t i = 0; i < std::min(numerator.size(), denominator.size()); ++i) {
    const double ratio = numerator[i] / denominator[i];
    if (ratio > 0 && std::isfinite(ratio)) {
      logs.push_back(std::log(ratio));
    }
  }
  if (logs.empty()) {
    return {NAN, {NAN, NAN}};
  }
  std::sort(logs.begin(), logs.end());
  const Interval interval = MedianIntervalOfSorted(logs);
  // In logarithms a ratio and its inverse weigh alike: the two ratios 0.5 and 2 have the median 1,
  // not 1.25. exp is increasing, so the interval's ends keep their order.
  return {std::exp(MedianOfSorted(logs)), {std::exp(interval.low), std::exp(interval.high)}};
}

void Resample(const std::vector<double>& from, std::vector<double>& into, SuiteRandom& random) {
  into.resize(from.size());
  for (double& x : into) {
    // `into` must be another vector than `from`, or later draws would read values already
    // replaced.
    x = from[static_cast<std::size_t>(random.Below(from.size()))];
  }
}

void BlockResample(const std::vector<double>& from, std::size_t block, std::vector<double>& into, SuiteRandom& random) {
  const std::size_t n = from.size();
  block = std::clamp<std::size_t>(block, 1, n);
  into.clear();
  while (into.size() < n) {
    // Starts stop at n - block, so a block doesn't run past the end; with block = n the one
    // possible start is 0 and the result is a copy.
    const auto start = static_cast<std::size_t>(random.Below(n - block + 1));
    for (std::size_t i = start; i < start + block && into.size() < n; ++i) {
      into.push_back(from[i]);
    }
  }
}

std::size_t BlockLength(std::size_t n, double r1) {
  return static_cast<std::size_t>(std::ceil(static_cast<double>(n) / EffectiveCount(n, r1)));
}

Interval PercentileInterval(std::vector<double> statistics) {
  std::sort(statistics.begin(), statistics.end());
  const auto at = [&](double q) {
    // Adding 0.5 before floor rounds to the nearest index: 1000 statistics give indexes 25 and
    // 974.
    return statistics[static_cast<std::size_t>(std::floor(q * static_cast<double>(statistics.size() - 1) + 0.5))];
  };
  return {at(0.025), at(0.975)};
}

}  // namespace kluven::suite
