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
#include "real48/maths/unrounded.hpp"

namespace kluven::real48_detail {

#include "real48/maths/sin_cos_data.inc"

// Relative error bounds of the four polynomials from an exact r, as handed on
// (figures: tools/maths/comment_figures.py). The fast ones are 1.7 and 2.3 times
// their accounts beside the steps (0.82u for sin, 0.58u for cos), the accurate
// ones their accounts (5.9u^2, 9.9u^2) rounded up. The fast cos leaves out the
// error of its correction for r.lo, which FastCosErrorBound adds.
inline constexpr double kFastSinError = 0x1.6p-53;       // 1.375u = 2^-52.54
inline constexpr double kFastCosError = 0x1.5p-53;       // 1.3125u = 2^-52.61
inline constexpr double kAccurateSinError = 0x1.8p-104;  // 6u^2 = 2^-103.42
inline constexpr double kAccurateCosError = 0x1.4p-103;  // 10u^2 = 2^-102.68

// The fast polynomials take r as hi + lo with |lo| <= 2^-48.7 and |lo| <=
// 2^-7 |hi| (reduce_half_pi.hpp: Cody-Waite's k 2^-68.75 against |r| >=
// 2^-42.25, k = 1's 2^-53.86 against 2^-45.24, Payne-Hanek's ulp(hi)/2) and
// evaluate at hi, with a first-order correction for lo. In cos its error,
// below |lo| hi^5/120 + lo^2/2 + 3.2u |lo| <= 2^-8 |lo| (absolute, against
// cos r >= 0.707), is kFastCorrectionError |lo|; in sin it is relative to hi
// and part of the account (FastSinOf).
inline constexpr double kFastCorrectionError = 0x1p-8;

// sin(r.hi + r.lo) as hi + lo, |lo| <= ulp(hi)/2.
[[gnu::always_inline]] inline DoubleDouble FastSinOf(DoubleDouble r) {
  const double z = r.hi * r.hi;  // u; z <= 0.617
  const double z2 = z * z;       // 3u
  // t = r^3 S(z) + c = (rz (s0 + s1 z) + c) + (w (s2 + s3 z) + w z^2 (s4 + s5 z))
  // with rz = r z and w = rz z^2, for a short dependency chain, and c = lo cos hi,
  // the correction for lo: it joins the term that is ready first, off the
  // chain, and the exact sum with hi normalises it (k = 1's r.lo is far above
  // ulp(hi) near pi/2). rz to 2u, s0 + s1 z to u + 0.032 (2u) = 1.07u
  // (|s1 z| <= 0.0052 of |s0| = 0.167), their product 4.07u, its sum with c
  // u; the tail is below 0.0005 |t|, its errors (13u at most) 0.007u; the
  // last sum u: 6.1u of r^3 S(z) and 2u |c|. |r^3 S(z)| <= 0.103 |r| and
  // sin r >= 0.897 |r|: 0.70u of sin r.
  const double rz = r.hi * z;
  const double w = rz * z2;
  // c: cos hi = 1 - z/2 + z^2/24 within hi^6/720, |lo| hi^6/720 <=
  // 2^-48.7 2^-11.23 |hi| = 0.0084u |hi|; sin(hi + lo) - sin hi - lo cos hi
  // is below |hi| lo^2/2 + |lo|^3/6, O(u^2) |hi|. Roundings: the product's
  // 1.24u |lo| (|(lo z)(0.5 - z/24)| <= 0.31 |lo|, to 4u), the difference's
  // u |lo|, and the two sums' 2u |c| <= 2u |lo|: 4.3u |lo| <= 0.034u |hi|.
  // In all 0.042u |hi|, 0.047u of sin r.
  const double correction = r.lo - (r.lo * z) * (0.5 - z * (1.0 / 24));
  const double tail = w * (kFastSin[2] + kFastSin[3] * z) + (w * z2) * (kFastSin[4] + kFastSin[5] * z);
  const double t = (rz * (kFastSin[0] + kFastSin[1] * z) + correction) + tail;
  // Polynomial (certified): 2^-57.87 = 0.07u.
  // Total 0.70u + 0.05u + 0.07u + O(u^2) = 0.82u.
  return FastTwoSum(r.hi, t);  // exact
}

// cos(r.hi + r.lo) as hi + lo.
[[gnu::always_inline]] inline DoubleDouble FastCosOf(DoubleDouble r) {
  const double z = r.hi * r.hi;  // u z: 0.31u in z/2
  const double z2 = z * z;       // 3u
  // v = z^2 C(z) = z^2 (c0 + c1 z) + (z^4 (c2 + c3 z) + z^6 (c4 + c5 z)), as
  // t in sin: z^2 to 3u, c0 + c1 z to 1.07u (|c1 z| <= 0.00086 of |c0| =
  // 0.0417), their product 5.07u; the tail below 0.0006 |v| to 13.1u: 0.008u; the last
  // sum u: 6.1u of v, |v| <= 0.016: 0.1u.
  const double z4 = z2 * z2;
  const double tail = z4 * (kFastCos[2] + kFastCos[3] * z) + (z4 * z2) * (kFastCos[4] + kFastCos[5] * z);
  const double v = z2 * (kFastCos[0] + kFastCos[1] * z) + tail;
  const DoubleDouble one = FastTwoSum(1.0, -0.5 * z);  // exact
  const DoubleDouble sum = FastTwoSum(one.hi, v);      // exact
  // Polynomial (certified): 2^-63.93 = 0.002u. -lo sin hi, with sin hi =
  // hi (1 - z/6) within hi^5/120 (in kFastCorrectionError).
  const double correction = one.lo - (r.lo * r.hi) * (1.0 - z * (1.0 / 6));
  // Against cos r >= 0.707: (0.31u + 0.1u) / 0.707 + 0.002u = 0.58u, and
  // O(u^2).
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

[[gnu::always_inline]] inline QuadrantValue Oriented(std::uint32_t quadrant, DoubleDouble y, double relativeError) {
  return {(quadrant & 2U) != 0 ? DoubleDouble{-y.hi, -y.lo} : y, relativeError};
}

inline QuadrantValue AccurateSinOfQuadrant(std::uint32_t quadrant, DoubleDouble r) {
  return (quadrant & 1U) != 0 ? Oriented(quadrant, AccurateCosOf(r), kAccurateCosError)
                              : Oriented(quadrant, AccurateSinOf(r), kAccurateSinError);
}

// The bounds handed on with FastSinOf(a.r) and FastCosOf(a.r): the value at
// the computed r is below 1.01 |r.hi| (sin) or 1 (cos), and moves by at most
// a.err with r.
[[gnu::always_inline]] inline double FastSinErrorBound(const ReducedArgument& a) {
  return kFastSinError * std::fabs(a.r.hi) * 1.01 + a.err;
}

[[gnu::always_inline]] inline double FastCosErrorBound(const ReducedArgument& a) {
  return kFastCosError * 1.01 + a.err + std::fabs(a.r.lo) * kFastCorrectionError;
}

// The two paths of sin and cos for |x| >= 2^-21: sin(|x| + shift pi/2),
// negated when `negative` (sin x = -sin|x| for x < 0; cos x = sin(|x| + pi/2)).
// The fast one from |x| reduced, |r - (|x| - k pi/2)| <= a.err: the value
// and bound its rounding test is given.
[[gnu::always_inline]] inline Unrounded FastSinValueOfReduced(const ReducedArgument& a, std::uint32_t shift, bool negative) {
  const std::uint32_t quadrant = (a.quadrant + shift) & 3U;
  // The bound is known before the value, off the critical path: that of
  // FastCosErrorBound or FastSinErrorBound (+0), with the select on the
  // factors, which measured faster under Clang on huge arguments.
  const bool odd = (quadrant & 1U) != 0;
  const double scale = odd ? kFastCosError : kFastSinError * std::fabs(a.r.hi);
  const double err = scale * 1.01 + a.err + std::fabs(a.r.lo) * (odd ? kFastCorrectionError : 0.0);
  const DoubleDouble y = odd ? FastCosOf(a.r) : FastSinOf(a.r);
  const bool negate = ((quadrant & 2U) != 0) != negative;
  return {NegatedIf(y.hi, negate), NegatedIf(y.lo, negate), err};
}

[[gnu::always_inline]] inline bool FastSinOfReduced(const ReducedArgument& a, std::uint32_t shift, bool negative, double& out) {
  const Unrounded y = FastSinValueOfReduced(a, shift, negative);
  return RoundIfDecided(y.hi, y.lo, y.err, out);
}

// The fused entry's fast path: sin|r| and cos r from one reduction, each
// with its rounding test. sin is odd and its polynomial too (every step
// rounds symmetrically), so sin|r| is the same bits as |sin r|: both values
// are positive, and r's sign joins the quadrant's.
struct RoundedSinAndCos {
  double sine;  // sin|r| rounded, when sineDecided
  double cosine;
  bool sineDecided;
  bool cosineDecided;
  bool rNegative;
};

[[gnu::always_inline]] inline RoundedSinAndCos FastSinAndCosOfReduced(const ReducedArgument& a) {
  const bool rNegative = a.r.hi < 0;
  const DoubleDouble r{std::fabs(a.r.hi), rNegative ? -a.r.lo : a.r.lo};
  const DoubleDouble s = FastSinOf(r);
  const DoubleDouble c = FastCosOf(r);  // the same bits as from a.r
  RoundedSinAndCos out{0, 0, false, false, rNegative};
  out.sineDecided = RoundPositiveIfDecided(s.hi, s.lo, FastSinErrorBound(a), out.sine);
  out.cosineDecided = RoundPositiveIfDecided(c.hi, c.lo, FastCosErrorBound(a), out.cosine);
  return out;
}

// The fast path from 2^20 up, with its reduction inlined (sin_cos_huge.cpp):
// out of line, so that it leaves the smaller arguments' code as it is.
bool FastSinOfHugeShifted(double ax, std::uint32_t shift, bool negative, double& out);

[[gnu::always_inline]] inline bool FastSinOfShifted(double ax, std::uint32_t shift, bool negative, double& out) {
  return ax >= kCodyWaiteLimit ? FastSinOfHugeShifted(ax, shift, negative, out)
                               : FastSinOfReduced(ReduceHalfPi(ax), shift, negative, out);
}

// What FastSinOfShifted hands to its rounding test (for the tests).
inline Unrounded FastSinValueOfShifted(double ax, std::uint32_t shift, bool negative) {
  return FastSinValueOfReduced(ax >= kCodyWaiteLimit ? ReduceHalfPiLarge(ax) : ReduceHalfPi(ax), shift, negative);
}

// Relative error of the accurate path: r to 2^-102.4 (Payne-Hanek, or exact up
// to pi/4) moves sin r by at most that (r cos r <= sin r) and cos r by 0.786 of
// it (r sin r <= 0.786 cos r); with the polynomials' kAccurateSinError and
// kAccurateCosError, sin r to 2^-101.82 and cos r to 2^-101.71, below
// 0x1.7p-102 = 2^-101.476 (tools/maths/comment_figures.py).
inline constexpr double kAccurateError = 0x1.7p-102;

inline Unrounded AccurateSinValueOfShifted(double ax, std::uint32_t shift, bool negative) {
  const ReducedArgument a = ax <= kPiOver4 ? ReducedArgument{{ax, 0}, 0, 0} : ReduceHalfPiExactly(ax);
  const QuadrantValue q = AccurateSinOfQuadrant((a.quadrant + shift) & 3U, a.r);
  const double hi = negative ? -q.y.hi : q.y.hi;
  return {hi, negative ? -q.y.lo : q.y.lo, std::fabs(hi) * kAccurateError};
}

inline bool AccurateSinOfShifted(double ax, std::uint32_t shift, bool negative, double& out) {
  const Unrounded y = AccurateSinValueOfShifted(ax, shift, negative);
  if (RoundIfDecided(y.hi, y.lo, y.err, out)) {
    return true;
  }
  out = RoundToFortyBits(y.hi);
  return false;
}

}  // namespace kluven::real48_detail
