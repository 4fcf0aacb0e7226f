/*
 * Checks the timing statistics on samples small enough to work out by hand. Figures picked from
 * the samples are compared exactly, while means, deviations and ratios get a small tolerance. The
 * tests build on one another: the rank for the median's interval comes first, then the interval
 * taken at that rank, then its widening when neighbouring samples are alike. The order of the
 * samples therefore matters to the interval, though not to the median. The last tests cover block
 * resampling and ratios formed round by round.
 */
#include "suite/measure/statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace kluven::suite;

TEST(Summarize, GivesEveryFigureOfTheSamples) {
  const struct {
    std::vector<double> samples;
    // The deviation divides by n - 1: 40, 10, 30, 20 have squares 225 + 25 + 25 + 225 = 500 about
    // the mean 25, over 3.
    double minimum, median, mean, deviation, mad, maximum;
    std::size_t outliers;
    const char* why;
  } cases[] = {
      {{7}, 7, 7, 7, 0, 0, 7, 0, "one sample: no deviation"},
      {{30, 10, 20}, 10, 20, 20, 10, 10, 30, 0, "odd count: the middle after sorting"},
      {{40, 10, 30, 20}, 10, 25, 25, std::sqrt(500.0 / 3), 10, 40, 0,
       "even count: the mean of the middle two; deviations 15 5 5 15"},
      {{100, 101, 99, 100, 5000}, 99, 100, 1080, std::sqrt(19208002.0 / 4), 1, 5000, 1,
       "one slow outlier moves the mean, neither median nor MAD, and is beyond the fences"},
      {{3, 3, 3, 3}, 3, 3, 3, 0, 0, 3, 0, "all equal: no outlier"},
  };
  for (const auto& c : cases) {
    const SampleStatistics s = Summarize(c.samples);
    EXPECT_EQ(s.count, c.samples.size()) << c.why;
    EXPECT_EQ(s.minimum, c.minimum) << c.why;
    EXPECT_EQ(s.median, c.median) << c.why;
    EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.why;
    // The tolerance scales with the expected deviation, so a deviation of 0 must come out exactly
    // 0.
    EXPECT_NEAR(s.standardDeviation, c.deviation, 1e-9 * c.deviation) << c.why;
    EXPECT_EQ(s.medianAbsoluteDeviation, c.mad) << c.why;
    EXPECT_EQ(s.maximum, c.maximum) << c.why;
    EXPECT_EQ(s.outliers, c.outliers) << c.why;
  }
}

TEST(Summarize, TukeyFencesAreOneAndAHalfInterquartileRangesOutsideTheQuartiles) {
  // Quartiles by linear interpolation between order statistics.
  std::vector<double> samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13};
  // With ten samples the quartiles lie at positions 2.25 and 6.75 counted from 0, and the fence is
  // 7.75 + 1.5 x 4.5 = 14.5. So 13 is inside and 15 outside; changing only the end values leaves
  // the quartiles where they are.
  EXPECT_EQ(Summarize(samples).outliers, 0U) << "quartiles 3.25 and 7.75, upper fence 14.5";
  samples.back() = 15;
  EXPECT_EQ(Summarize(samples).outliers, 1U);
  samples.front() = -20;
  EXPECT_EQ(Summarize(samples).outliers, 2U) << "below the lower fence too";
}

TEST(MedianIntervalRank, IsTheWidestRankCoveringTheMedianWithNinetyFivePercent) {
  // From the binomial distribution (scipy.stats.binom): the largest j with
  // 2 P(B <= j - 1) <= 0.05.
  const struct {
    // For n = 5 even rank 1 gives 2/32 = 0.0625, above 0.05, so 1 is the floor and not a rank that
    // reaches 95 %. For n = 9 rank 2 gives 2 x 10/512 = 0.039. At n = 100000 the power 0.5^n
    // underflows a double, so the plain binomial terms cannot serve there.
    std::size_t n, rank;
  } cases[] = {{1, 1}, {5, 1}, {6, 1}, {9, 2}, {15, 4}, {20, 6}, {100, 40}, {1000, 469}, {100000, 49690}};
  for (const auto& c : cases) {
    EXPECT_EQ(MedianIntervalRank(c.n), c.rank) << "n = " << c.n;
  }
}

TEST(Summarize, MedianIntervalIsTheOrderStatisticsOfThatRank) {
  // Taken in an order with no likeness of neighbours (r1 < 0).
  const std::vector<double> samples = {150, 30, 120, 60, 90, 10, 140, 40, 110, 70, 130, 20, 100, 50, 80};
  // Rank 4 counts from both ends, so the upper bound is x(15 + 1 - 4) = x(12).
  const Interval interval = Summarize(samples).medianInterval;
  EXPECT_EQ(interval.low, 40) << "x(4) of 15";
  EXPECT_EQ(interval.high, 120) << "x(12) of 15";
  const Interval few = Summarize({5, 1, 3}).medianInterval;
  EXPECT_EQ(few.low, 1) << "too few for 95 %: the whole range";
  EXPECT_EQ(few.high, 5);
}

TEST(Summarize, AlikeNeighboursWidenTheMediansInterval) {
  // The same 40 values in two orders: alternating, and as two slow drifts
  // (r1 about 0.8, about 4 effective samples: the whole range but little).
  std::vector<double> alternating;
  std::vector<double> drifting;
  for (int i = 0; i < 40; ++i) {
    alternating.push_back(i % 2 == 0 ? 100 + i : 200 - i);
    drifting.push_back(i < 20 ? 100 + 2 * i : 200 - 2 * (i - 20) - 1);
  }
  const SampleStatistics plain = Summarize(alternating);
  const SampleStatistics dependent = Summarize(drifting);
  EXPECT_LT(plain.lagOneAutocorrelation, 0);
  // Negative autocorrelation must not raise the count above the real 40, which would narrow the
  // interval.
  EXPECT_EQ(plain.effectiveCount, 40);
  EXPECT_GT(dependent.lagOneAutocorrelation, 0.8);
  EXPECT_LT(dependent.effectiveCount, 5);
  EXPECT_EQ(plain.median, dependent.median);
  EXPECT_LT(dependent.medianInterval.low, plain.medianInterval.low);
  EXPECT_GT(dependent.medianInterval.high, plain.medianInterval.high);
}

TEST(StudentT975, MatchesTheTableAndTendsToTheNormal) {
  const struct {
    // 2.9 degrees expect the table's value for 2: fractions are cut down, which errs towards the
    // wider interval.
    double degrees, t;
  } cases[] = {{1, 12.706}, {2.9, 4.303}, {5, 2.571}, {30, 2.042}, {60, 2.000}, {1000, 1.962}};
  for (const auto& c : cases) {
    EXPECT_NEAR(StudentT975(c.degrees), c.t, 2e-3) << c.degrees;
  }
}

TEST(BlockResample, TakesRunsOfNeighbours) {
  std::vector<double> series(20);
  // Each value is its own index, so a step of 1 inside a block proves that neighbours were taken
  // together.
  for (std::size_t i = 0; i < series.size(); ++i) {
    series[i] = static_cast<double>(i);
  }
  SuiteRandom random(3);
  std::vector<double> drawn;
  BlockResample(series, 5, drawn, random);
  ASSERT_EQ(drawn.size(), 20U);
  for (std::size_t i = 0; i < 20; i += 5) {
    for (std::size_t k = 1; k < 5; ++k) {
      EXPECT_EQ(drawn[i + k], drawn[i] + static_cast<double>(k)) << "block at " << i;
    }
  }
  EXPECT_EQ(BlockLength(40, 0), 1U);
  // At r1 = 0.5 the effective count is 40 x 0.5 / 1.5 = 13.3, so one independent sample is worth
  // three neighbours.
  EXPECT_EQ(BlockLength(40, 0.5), 3U) << "40 over 13.3 effective";
}

TEST(PairedRatio, FormsTheRatioPerRound) {
  // Each round's load falls on both alike: a fixed factor 1.25 is found
  // exactly, however much the rounds differ.
  const std::vector<double> denominator = {100, 400, 150, 900, 120, 130, 800};
  std::vector<double> numerator;
  for (const double d : denominator) {
    numerator.push_back(1.25 * d);
  }
  const RatioEstimate steady = PairedRatio(numerator, denominator);
  EXPECT_DOUBLE_EQ(steady.value, 1.25);
  EXPECT_DOUBLE_EQ(steady.interval.low, 1.25);
  EXPECT_DOUBLE_EQ(steady.interval.high, 1.25);

  // A round with a zero time (a clock that stood still) is left out, not
  // taken as a ratio of 0 or infinity.
  numerator[3] = 0;
  EXPECT_DOUBLE_EQ(PairedRatio(numerator, denominator).value, 1.25);
  // With every round left out there is no ratio to give, and the value is NaN.
  const RatioEstimate none = PairedRatio({0, 0}, {1, 1});
  EXPECT_TRUE(std::isnan(none.value));
}

TEST(PairedRatio, IntervalIsTheOrderStatisticsOfTheLogRatios) {
  // Ratios 1.0 1.1 ... 1.8 (nine rounds): median 1.4, interval x(2), x(8).
  std::vector<double> numerator;
  std::vector<double> denominator;
  // The ratios come in falling from 1.8 to 1.0, so the order statistics need sorting. This steady
  // drift does not widen the interval: the rank stays the 2 that nine rounds give.
  for (int i = 8; i >= 0; --i) {
    numerator.push_back(100 + 10 * i);
    denominator.push_back(100);
  }
  const RatioEstimate ratio = PairedRatio(numerator, denominator);
  EXPECT_DOUBLE_EQ(ratio.value, 1.4);
  EXPECT_DOUBLE_EQ(ratio.interval.low, 1.1);
  EXPECT_DOUBLE_EQ(ratio.interval.high, 1.7);
}

}  // namespace
