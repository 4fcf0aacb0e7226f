// sin(x), correctly rounded to the 48-bit real.
//
// Method: |x| = k pi/2 + r with |r| <= 0.7854 (reduce_half_pi.hpp: r = |x| up
// to pi/4, |x| - pi/2 up to 3pi/4, Cody-Waite below 2^20, Payne-Hanek in
// integer arithmetic above,
// both sized by the format's closest approach to a multiple of pi/2,
// 2^-45.24); sin|x| is sin r, cos r, -sin r or -cos r for k mod 4, and
// sin x = -sin|x| for x < 0. The polynomials (sin_cos_core.hpp, coefficients
// from tools/maths/sin_cos.sollya with certified errors) are
// r + r^3 S(r^2) and 1 - r^2/2 + r^4 C(r^2).
// Special cases: |x| < 2^-21 (with 0) gives x: 0 < x - sin x < x^3/6 <
// 2^-44.6 x, and the rounding boundary below x is at least 2^-41 x away.
// Fast path: double polynomials with hi + lo results, relative error 0.82u =
// 2^-53.29 (sin r) and 0.58u = 2^-53.79 (cos r), handed on as 1.7 and 2.3 times that
// (sin_cos_core.hpp), plus the reduction's absolute error (k = 1 2^-109,
// Cody-Waite 2^-100; Payne-Hanek on 136 bits of 2/pi, 2^-102 |r| + 2^-93) and,
// for cos r, the correction for r's low part, 2^-8 |r.lo| (sin_cos_core.hpp,
// FastCosErrorBound); the rounding test sends a result whose interval holds a
// rounding boundary to the accurate path.
// Accurate path: Payne-Hanek on 192 bits of 2/pi above pi/4, r to 2^-102.4;
// double-double polynomials; relative error below 2^-101.47
// (sin_cos_accurate.cpp and sin_cos_core.hpp, kAccurateError).
// What the accurate path's rounding test leaves goes to the exact tier
// (exact_tier.hpp), which decides every argument.
#include <cmath>

#include "real48/maths/exact_tier.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/sin_cos_core.hpp"

namespace kluven::real48_detail {

namespace {

constexpr double kTinySin = 0x1p-21;

// The special cases: true and out set when x is one.
bool SinOfTiny(double x, double& out) {
  if (std::fabs(x) >= kTinySin) {
    return false;
  }
  out = x;
  return true;
}

}  // namespace

// Inlined into Sin (Clang would call it, with the result through memory).
[[gnu::always_inline]] inline bool SinFastPath(double x, double& out) {
  return SinOfTiny(x, out) || FastSinOfShifted(std::fabs(x), 0, x < 0, out);
}

bool SinFast(double x, double& out) { return SinFastPath(x, out); }

bool SinAccurate(double x, double& out) {
  return SinOfTiny(x, out) || AccurateSinOfShifted(std::fabs(x), 0, x < 0, out);
}

double Sin(double x) { return DecideInTiers<SinFastPath, SinAccurate, SinExactly>(x); }

Unrounded SinFastUnrounded(double x) { return FastSinValueOfShifted(std::fabs(x), 0, x < 0); }

Unrounded SinAccurateUnrounded(double x) { return AccurateSinValueOfShifted(std::fabs(x), 0, x < 0); }

}  // namespace kluven::real48_detail
