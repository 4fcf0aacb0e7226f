/*
 * Checks the minimum, median and median absolute deviation that Summarize gives for small
 * hand-worked lists of times.
 */
#include "suite/statistics.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using kluven::suite::Summarize;

// In the outlier row the sorted distances from the median 100 are 0 0 1 1 4900, so the deviation
// is 1.
TEST(Summarize, GivesMinimumMedianAndMedianAbsoluteDeviation) {
  const struct {
    std::vector<std::int64_t> times;
    double minimum;
    double median;
    double deviation;
    const char* why;
  } cases[] = {
      {{7}, 7, 7, 0, "one pass"},
      {{30, 10, 20}, 10, 20, 10, "odd count: the middle after sorting"},
      {{40, 10, 30, 20}, 10, 25, 10, "even count: the mean of the middle two; deviations 15 5 5 15"},
      {{100, 101, 99, 100, 5000}, 99, 100, 1, "one slow outlier moves neither median nor deviation"},
      {{3, 3, 3, 3}, 3, 3, 0, "all equal"},
  };
  for (const auto& c : cases) {
    const auto statistics = Summarize(c.times);
    EXPECT_EQ(statistics.minimum, c.minimum) << c.why;
    EXPECT_EQ(statistics.median, c.median) << c.why;
    EXPECT_EQ(statistics.medianAbsoluteDeviation, c.deviation) << c.why;
  }
}

}  // namespace
