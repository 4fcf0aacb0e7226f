// cos(x), correctly rounded to the 48-bit real.
//
// Method: cos x = sin(|x| + pi/2): the reduction and polynomials of sin
// (sin.cpp, reduce_half_pi.hpp, sin_cos_core.hpp) with the quadrant moved by
// one, so cos|x| is cos r, -sin r, -cos r or sin r for k mod 4.
// Special cases: |x| < 2^-21 (with 0) gives 1: 0 < 1 - cos x < x^2/2 < 2^-43,
// and the rounding boundary below 1 is 2^-41 away.
// Fast path and accurate path: as sin's, the same error bounds (relative
// 0.58u or 0.82u, handed on as 1.7 and 2.3 times that, plus the reduction's
// absolute error; 2^-101.476).
// What the accurate path's rounding test leaves goes to the exact tier
// (exact_tier.hpp), which decides every argument.
#include <cmath>

#include "real48/maths/exact_tier.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/sin_cos_core.hpp"

namespace kluven::real48_detail {

namespace {

constexpr double kTinyCos = 0x1p-21;

// The special cases: true and out set when x is one.
bool CosOfTiny(double x, double& out) {
  if (std::fabs(x) >= kTinyCos) {
    return false;
  }
  out = 1.0;
  return true;
}

}  // namespace

// Inlined into Cos (Clang would call it, with the result through memory).
[[gnu::always_inline]] inline bool CosFastPath(double x, double& out) {
  return CosOfTiny(x, out) || FastSinOfShifted(std::fabs(x), 1, false, out);
}

bool CosFast(double x, double& out) { return CosFastPath(x, out); }

bool CosAccurate(double x, double& out) {
  return CosOfTiny(x, out) || AccurateSinOfShifted(std::fabs(x), 1, false, out);
}

double Cos(double x) { return DecideInTiers<CosFastPath, CosAccurate, CosExactly>(x); }

Unrounded CosFastUnrounded(double x) { return FastSinValueOfShifted(std::fabs(x), 1, false); }

Unrounded CosAccurateUnrounded(double x) { return AccurateSinValueOfShifted(std::fabs(x), 1, false); }

}  // namespace kluven::real48_detail
