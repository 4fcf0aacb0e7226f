// The polynomials of sin and cos on the reduced argument, |r| <= 0.7854, and
// the choice among them by quadrant. Coefficients: tools/maths/sin_cos.sollya
// (sin_cos_data.inc, with the certified approximation errors). u = 2^-53.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "real48/maths/double_double.hpp"
#include "real48/maths/reduce_half_pi.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

#include "real48/maths/sin_cos_data.inc"

// Relative error bounds of the four polynomials from an exact r (accounts
// beside their steps), rounded up.
inline constexpr double kFastSinError = 0x1.3p-53;       // 0.57u = 2^-53.8
inline constexpr double kFastCosError = 0x1.5p-53;       // 0.65u = 2^-53.6
inline constexpr double kAccurateSinError = 0x1.8p-104;  // 5.9u^2 = 2^-103.4
inline constexpr double kAccurateCosError = 0x1.4p-103;  // 9.9u^2 = 2^-102.7

// sin(r.hi + r.lo) as hi + lo.
inline DoubleDouble FastSinOf(DoubleDouble r) {
  const double z = r.hi * r.hi;  // u; z <= 0.617
  // S(z) by Horner: each coefficient is at most 1/20 of the one before, so a
  // step adds u and passes on 0.032 of (2u + the inner error): 1.07u; z's
  // rounding moves S by 0.03u more: 1.1u.
  const double s =
      kFastSin[0] +
      z * (kFastSin[1] + z * (kFastSin[2] + z * (kFastSin[3] + z * (kFastSin[4] + z * kFastSin[5]))));
  // t = r^3 S(z) to 4.2u (z, r z, the product, S); |t| <= 0.103 |r| and
  // sin r >= 0.897 |r|: 0.48u of sin r.
  const double t = (r.hi * z) * s;
  // Polynomial (certified): 2^-57.87 = 0.07u.
  const DoubleDouble sum = FastTwoSum(r.hi, t);  // exact
  // sin(hi + lo) = sin hi + lo cos hi - O(lo^2); cos hi is 1 - z/2 within
  // hi^4/24 <= 0.016, and |lo| <= u |hi|: 0.02u. Roundings here: O(u^2).
  const double correction = r.lo - (r.lo * z) * 0.5;
  // Total 0.48u + 0.07u + 0.02u = 0.57u.
  return {sum.hi, sum.lo + correction};
}

// cos(r.hi + r.lo) as hi + lo.
inline DoubleDouble FastCosOf(DoubleDouble r) {
  const double z = r.hi * r.hi;  // u z: 0.31u in z/2
  // C(z) by Horner, each coefficient at most 1/30 of the one before: 1.1u.
  const double c =
      kFastCos[0] +
      z * (kFastCos[1] + z * (kFastCos[2] + z * (kFastCos[3] + z * (kFastCos[4] + z * kFastCos[5]))));
  // v = z^2 C(z) to 2u + u + u + 1.1u = 5.1u; |v| <= 0.016: 0.08u.
  const double v = (z * z) * c;
  const DoubleDouble one = FastTwoSum(1.0, -0.5 * z);  // exact
  const DoubleDouble sum = FastTwoSum(one.hi, v);      // exact
  // Polynomial (certified): 2^-63.93 = 0.002u. cos(hi + lo) = cos hi - lo sin hi
  // - O(lo^2), and sin hi is hi within hi^3/6: 0.064u |hi|.
  const double correction = one.lo - r.lo * r.hi;
  // Against cos r >= 0.707: (0.31u + 0.08u + 0.064u) / 0.707 + 0.002u = 0.65u.
  return {sum.hi, sum.lo + correction};
}

// The accurate polynomials, on a double-double r (sin_cos_accurate.cpp).
DoubleDouble AccurateSinOf(DoubleDouble r);
DoubleDouble AccurateCosOf(DoubleDouble r);

// sin(k pi/2 + r) for k mod 4 = quadrant: sin r, cos r, -sin r, -cos r
// (cos x is this with quadrant + 1), with the relative error bound of the
// polynomial used.
struct QuadrantValue {
  DoubleDouble y;
  double relativeError;
};

inline QuadrantValue Oriented(std::uint32_t quadrant, DoubleDouble y, double relativeError) {
  return {(quadrant & 2U) != 0 ? DoubleDouble{-y.hi, -y.lo} : y, relativeError};
}

inline QuadrantValue FastSinOfQuadrant(std::uint32_t quadrant, DoubleDouble r) {
  return (quadrant & 1U) != 0 ? Oriented(quadrant, FastCosOf(r), kFastCosError)
                              : Oriented(quadrant, FastSinOf(r), kFastSinError);
}

inline QuadrantValue AccurateSinOfQuadrant(std::uint32_t quadrant, DoubleDouble r) {
  return (quadrant & 1U) != 0 ? Oriented(quadrant, AccurateCosOf(r), kAccurateCosError)
                              : Oriented(quadrant, AccurateSinOf(r), kAccurateSinError);
}

// RoundIfDecided, also when hi is itself a rounding boundary (a 41-bit value),
// which it leaves undecided: a result next to a boundary often is one, to 53
// bits. Then lo says on which side f is; hi moved by one ulp toward lo
// (exact) and lo by as much (rounded: 2^-52 ulp(hi) more error) give the same
// value with hi off the boundary, and the test again.
inline bool RoundAcrossBoundaryIfDecided(double hi, double lo, double err, double& out) {
  if (RoundIfDecided(hi, lo, err, out)) {
    return true;
  }
  const double step = std::bit_cast<double>(std::bit_cast<std::uint64_t>(hi) & kDoubleExponentMask) * 0x1p-52;
  const double away = std::fabs(hi - RoundToFortyBits(hi));
  if (lo == 0 || away != step * 0x1p12) {  // not on a boundary (half a 40-bit ulp)
    return false;
  }
  const double nudge = lo > 0 ? step : -step;
  return RoundIfDecided(hi + nudge, lo - nudge, err + step * 0x1p-52, out);
}

// The two paths of sin and cos for |x| >= 2^-21: sin(|x| + shift pi/2),
// negated when `negative` (sin x = -sin|x| for x < 0; cos x = sin(|x| + pi/2)).
inline bool FastSinOfShifted(double ax, std::uint32_t shift, bool negative, double& out) {
  const ReducedArgument a = ReduceHalfPi(ax);  // |r - (ax - k pi/2)| <= a.err
  const QuadrantValue q = FastSinOfQuadrant((a.quadrant + shift) & 3U, a.r);
  // The polynomial's error is relative to the value at the computed r, within
  // 1.01 |hi| of it; sin and cos move by at most a.err with r.
  const double err = std::fabs(q.y.hi) * (q.relativeError * 1.01) + a.err;
  return RoundAcrossBoundaryIfDecided(negative ? -q.y.hi : q.y.hi, negative ? -q.y.lo : q.y.lo, err, out);
}

// Relative error of the accurate path: r to 2^-102.8 (Payne-Hanek, or exact up
// to pi/4) moves sin r by at most that (r cos r <= sin r) and cos r by 0.786 of
// it (r sin r <= 0.786 cos r); with the polynomials, sin r to 2^-102.07 and
// cos r to 2^-101.9, below 2^-101.47 = 0x1.7p-102.
inline constexpr double kAccurateError = 0x1.7p-102;

inline bool AccurateSinOfShifted(double ax, std::uint32_t shift, bool negative, double& out) {
  const ReducedArgument a = ax <= kPiOver4 ? ReducedArgument{{ax, 0}, 0, 0} : ReduceHalfPiExactly(ax);
  const QuadrantValue q = AccurateSinOfQuadrant((a.quadrant + shift) & 3U, a.r);
  const double hi = negative ? -q.y.hi : q.y.hi;
  if (RoundAcrossBoundaryIfDecided(hi, negative ? -q.y.lo : q.y.lo, std::fabs(hi) * kAccurateError, out)) {
    return true;
  }
  out = RoundToFortyBits(hi);
  return false;
}

}  // namespace kluven::real48_detail
