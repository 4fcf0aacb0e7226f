#include "suite/measure/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kluven::suite {
namespace {

// The q-quantile of ascending values by linear interpolation between order
// statistics (position q (n - 1)).
double QuantileOfSorted(const std::vector<double>& sorted, double q) {
  const double position = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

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
  for (std::size_t k = 0; 2 * tail <= 0.05 && k < n; ++k) {
    j = k + 1;
    logTerm += std::log((count - static_cast<double>(k)) / static_cast<double>(k + 1));
    tail += std::exp(logTerm);
  }
  return j;
}

double MedianOfSorted(const std::vector<double>& sorted) {
  const std::size_t middle = sorted.size() / 2;
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

Interval MedianIntervalOfSorted(const std::vector<double>& sorted) {
  const std::size_t j = MedianIntervalRank(sorted.size());
  return {sorted[j - 1], sorted[sorted.size() - j]};
}

SampleStatistics Summarize(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  SampleStatistics s;
  s.count = samples.size();
  s.minimum = samples.front();
  s.maximum = samples.back();
  s.median = MedianOfSorted(samples);
  s.medianInterval = MedianIntervalOfSorted(samples);
  s.outliers = TukeyOutliers(samples);
  const double n = static_cast<double>(samples.size());
  s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / n;
  double squares = 0;
  for (const double x : samples) {
    squares += (x - s.mean) * (x - s.mean);
  }
  s.standardDeviation = samples.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
  for (double& x : samples) {
    x = std::fabs(x - s.median);
  }
  std::sort(samples.begin(), samples.end());
  s.medianAbsoluteDeviation = MedianOfSorted(samples);
  return s;
}

RatioEstimate PairedRatio(const std::vector<double>& numerator, const std::vector<double>& denominator) {
  std::vector<double> logs;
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
  return {std::exp(MedianOfSorted(logs)), {std::exp(interval.low), std::exp(interval.high)}};
}

}  // namespace kluven::suite
