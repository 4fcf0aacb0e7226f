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

// Around a power of two p the 40-bit values are p 2^-40 apart below p and
// p 2^-39 above it, so the rounding boundaries next to p are p (1 - 2^-41)
// and p (1 + 2^-40). Cases in units of p: hi = p (1 + hi), and so on, run at
// several binades and both signs (scaling by a power of two and negating are
// exact, and so is each rounding test's outcome under them).
struct PowerOfTwoCase {
  const char* why;
  double hi;  // offsets from 1, in units of p
  double lo;
  double err;
  bool decided;
  double expected;  // offset of the result from 1, when decided
};

const PowerOfTwoCase kPowerOfTwoCases[] = {
    {"p itself, tiny error", 0, 0, 0x1p-70, true, 0},
    {"below p, the interval crosses the boundary below p", -0x1p-42, 0, 0x1p-42 + 0x1p-50, false, 0},
    {"below p, the interval ends short of the boundary below p", -0x1p-42, 0, 0x1p-42 - 0x1p-50, true, 0},
    {"just above p, the interval crosses the boundary below p", 0x1p-44, 0, 0x1p-41 + 0x1p-44 + 0x1p-50, false, 0},
    {"just above p, the interval ends short of the boundary below p", 0x1p-44, 0, 0x1p-41 + 0x1p-44 - 0x1p-50,
     true, 0},
    {"above p, the interval crosses the boundary above p", 0x1p-41, 0, 0x1p-41 + 0x1p-50, false, 0},
    {"above p, the interval ends short of the boundary above p", 0x1p-41, 0, 0x1p-41 - 0x1p-50, true, 0},
    {"nearest p - 2^-40 p, the interval crosses the boundary above it", -0x1p-40 + 0x1p-43, 0,
     0x1p-41 - 0x1p-43 + 0x1p-50, false, 0},
    {"nearest p - 2^-40 p, the interval ends short of the boundary above it", -0x1p-40 + 0x1p-43, 0,
     0x1p-41 - 0x1p-43 - 0x1p-50, true, -0x1p-40},
    {"nearest p - 2^-40 p, the interval crosses the full-width boundary below it", -0x1p-40 - 0x1p-43, 0,
     0x1p-41 - 0x1p-43 + 0x1p-50, false, 0},
    {"nearest p - 2^-40 p, the interval ends short of the full-width boundary below it", -0x1p-40 - 0x1p-43, 0,
     0x1p-41 - 0x1p-43 - 0x1p-50, true, -0x1p-40},
    {"hi on the boundary below p, lo above it", -0x1p-41, 0x1p-60, 0x1p-70, true, 0},
    {"hi on the boundary below p, lo below it", -0x1p-41, -0x1p-60, 0x1p-70, true, -0x1p-40},
    {"hi on the boundary below p, lo within the bound", -0x1p-41, 0x1p-70, 0x1p-60, false, 0},
    {"hi on the boundary above p, lo above it", 0x1p-40, 0x1p-60, 0x1p-70, true, 0x1p-39},
    {"hi on the boundary above p, lo below it", 0x1p-40, -0x1p-60, 0x1p-70, true, 0},
    {"lo carries hi below p across the boundary below p", -0x1p-41 + 0x1p-52, -0x1p-51, 0x1p-60, false, 0},
};

TEST(Real48RoundingTest, DecidesAroundPowersOfTwoOnlyWhatItsBoundAllows) {
  for (const double p : {1.0, 0x1p-127, 0x1p126, 0x1p-60, -1.0, -0x1p100}) {
    for (const PowerOfTwoCase& c : kPowerOfTwoCases) {
      double out = 0;
      const bool decided = RoundIfDecided(p * (1 + c.hi), p * c.lo, std::fabs(p) * c.err, out);
      EXPECT_EQ(decided, c.decided) << c.why << ", p = " << std::hexfloat << p;
      if (c.decided && decided) {
        EXPECT_EQ(out, p * (1 + c.expected)) << c.why << ", p = " << std::hexfloat << p;
      }
    }
  }
}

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
