// The maths functions' rounding test: which approximations hi + lo within err
// it decides, and to what.
#include <gtest/gtest.h>

#include <cmath>

#include "real48/maths/rounding.hpp"

namespace {

using kluven::real48_detail::RoundIfDecided;

constexpr double kUlp = 0x1p-39;  // of the 40-bit values in [1, 2)

struct RoundingCase {
  const char* why;
  double hi;
  double lo;
  double err;
  bool decided;
  double expected;  // when decided
};

const RoundingCase kCases[] = {
    {"a 40-bit value, tiny error", 1 + 3 * kUlp, 0, 0x1p-60, true, 1 + 3 * kUlp},
    {"just below a midpoint, within the bound", 1 + 0.5 * kUlp - 0x1p-52, 0, 0x1p-51, false, 0},
    {"just below a midpoint, beyond the bound", 1 + 0.5 * kUlp - 0x1p-52, 0, 0x1p-54, true, 1},
    {"hi on a midpoint, lo above it", 1 + 0.5 * kUlp, 0x1p-70, 0x1p-80, true, 1 + kUlp},
    {"hi on a midpoint, lo below it", 1 + 0.5 * kUlp, -0x1p-70, 0x1p-80, true, 1},
    {"hi on a midpoint, lo within the bound", 1 + 0.5 * kUlp, 0x1p-80, 0x1p-70, false, 0},
    {"negative, hi on a midpoint, lo toward zero", -(1 + 0.5 * kUlp), 0x1p-70, 0x1p-80, true, -1},
    {"negative, hi on a midpoint, lo away from zero", -(1 + 0.5 * kUlp), -0x1p-70, 0x1p-80, true, -(1 + kUlp)},
    // Below a power of two the spacing halves: 1 - 2^-41 is a boundary.
    {"just below 1, nearer 1", 1 - 0x1p-42, 0, 0x1p-60, true, 1},
    {"just below 1, nearer 1 - 2^-40", 1 - 0x1p-41 - 0x1p-50, 0, 0x1p-60, true, 1 - 0x1p-40},
    {"on the boundary below 1", 1 - 0x1p-41, 0, 0x1p-60, false, 0},
    {"lo carries hi across a boundary", 1 + 0.5 * kUlp - 0x1p-52, 0x1p-51, 0x1p-60, false, 0},
};

TEST(Real48RoundingTest, DecidesOnlyWhatItsBoundAllows) {
  for (const RoundingCase& c : kCases) {
    double out = 0;
    EXPECT_EQ(RoundIfDecided(c.hi, c.lo, c.err, out), c.decided) << c.why;
    if (c.decided) {
      EXPECT_EQ(out, c.expected) << c.why;
    }
  }
}

}  // namespace
