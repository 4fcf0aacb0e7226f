// The order in which a run hands out its units: the costliest first (huge sin
// and cos by rotation, then sin and cos by polynomials, then the rest, a short
// last slice after the whole ones), equal costs in the order given, without
// the finished units or repeats.
#include <gtest/gtest.h>

#include <vector>

#include "verify/run/driver.hpp"
#include "verify/run/schedule.hpp"

namespace {

using namespace kluven::verify;

TEST(Pending, HandsOutTheCostliestUnitsFirst) {
  constexpr int kSliceBits = 36;  // exp's binade 6 ends a quarter into its fourth slice
  const Unit ln{Function::kLn, 1, 3, 0};
  const Unit exp_whole{Function::kExp, 1, 6, 2};
  const Unit exp_short{Function::kExp, 1, 6, 3};
  const Unit arctan{Function::kArctan, 1, 3, 1};
  const Unit sin_polynomial{Function::kSin, 1, 0, 0};
  const Unit cos_polynomial{Function::kCos, 1, -3, 4};
  const Unit sin_rotation{Function::kSin, 1, 60, 7};
  const Unit cos_rotation{Function::kCos, 1, 10, 0};
  const Unit finished{Function::kArctan, 1, 4, 0};
  const std::vector<Unit> units = {exp_short, ln,           sin_polynomial, cos_rotation, finished, arctan,
                                   ln,        exp_whole,    cos_polynomial, sin_rotation};
  std::vector<UnitResult> done(1);
  done[0].unit = finished;
  const std::vector<Unit> expected = {cos_rotation, sin_rotation, sin_polynomial, cos_polynomial,
                                      ln,           arctan,       exp_whole,      exp_short};
  EXPECT_EQ(Pending(units, done, kSliceBits), expected);
}

}  // namespace
