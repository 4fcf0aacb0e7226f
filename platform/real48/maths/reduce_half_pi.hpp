// Reduction of sin and cos arguments by pi/2: |x| = k pi/2 + r, |r| <= 0.7854.
//
// The format's closest approach to a nonzero multiple of pi/2
// (tools/maths/closest_to_half_pi_multiple.txt, found over every value of the
// format from the continued fractions of 2^e 2/pi): |x - k pi/2| >= 2^-45.24
// for every x >= 1, and >= 2^-42.25 below 2^20; values below 1 are x itself
// (k = 0) or at least pi/2 - 1 from pi/2. So |r| >= 2^-45.24 whenever k > 0,
// which sizes both reductions below.
#pragma once

#include <cstdint>

#include "real48/maths/double_double.hpp"

namespace kluven::real48_detail {

#include "real48/maths/two_over_pi_data.inc"

inline constexpr double kPiOver4 = 0x1.921fb54442d18p-1;  // just below pi/4
inline constexpr double kCodyWaiteLimit = 0x1p20;

struct ReducedArgument {
  DoubleDouble r;          // hi + lo; |lo| <= ulp(hi)/2 from Payne-Hanek
  double err = 0;          // |r.hi + r.lo - (|x| - k pi/2)| <= err
  std::uint32_t quadrant;  // k mod 4
};

// Payne-Hanek, for pi/4 < ax < 2^127 with 40 significant bits: r with a
// relative error below 2^-102.4 (account in reduce_half_pi.cpp).
ReducedArgument ReduceHalfPiExactly(double ax);

// The fast path's, for 2^20 <= ax < 2^127, on 136 bits of 2/pi picked by the
// exponent: relative error 2^-102 |r.hi| and absolute 2^-93 (the end of the
// window; account in reduce_half_pi.cpp).
ReducedArgument ReduceHalfPiLarge(double ax);

// Cody-Waite, for pi/4 < ax < 2^20 and k = round(ax 2/pi) give or take one
// near a half (|r| < pi/4 + 2^-31): k below 2^20, so k times a 33-bit piece
// of pi/2 is exact. r.hi is one rounding away from r (the polynomials start
// from it early); r.lo is the rest, |r.lo| <= ulp(r.hi)/2 + k 2^-68.75.
inline ReducedArgument ReduceHalfPiBy(double ax, double k) {
  // ax and k kHalfPi1 are multiples of 2^-40 and 2^-32 at least, and the
  // difference is below 1: exact.
  const double r1 = ax - k * kHalfPi1;
  const DoubleDouble r2 = TwoSum(r1, -(k * kHalfPi2));  // k kHalfPi2 exact, the sum exact
  const double u = k * kHalfPi3;                         // |u| < k 2^-68.75 < 2^-48.75, rounding <= 2^-101.75
  const double lo = r2.lo - u;                           // rounding <= 2^-53 (ulp(r2.hi)/2 + 2^-48.75)
  // k |pi/2 - kHalfPi1 - kHalfPi2 - kHalfPi3| <= 2^20 2^-122.9 = 2^-102.9; with
  // the two roundings above (2^-101.75 and 2^-101.75 + 2^-106 |r|): below 2^-100.
  return {{r2.hi, lo}, 0x1p-100, static_cast<std::uint32_t>(static_cast<std::int64_t>(k) & 3)};
}

inline ReducedArgument ReduceHalfPiSmall(double ax) {
  constexpr double kShifter = 0x1.8p52;  // adding it rounds to an integer
  // ax 2/pi to 2^-32 (two roundings and 2/pi's): k is off by one only within
  // 2^-32 of a half.
  return ReduceHalfPiBy(ax, (ax * kTwoOverPi + kShifter) - kShifter);
}

// The fast path's reduction: none up to pi/4, k = 1 up to 3pi/4 (the
// kernel's arguments, without the multiply that finds k), Cody-Waite to 2^20,
// Payne-Hanek above.
inline constexpr double kThreePiOver4 = 0x1.2d97c7f3321d2p+1;  // just below 3pi/4

inline ReducedArgument ReduceHalfPi(double ax) {
  if (ax <= kPiOver4) {
    return {{ax, 0}, 0, 0};
  }
  if (ax <= kThreePiOver4) {
    return ReduceHalfPiBy(ax, 1.0);
  }
  return ax < kCodyWaiteLimit ? ReduceHalfPiSmall(ax) : ReduceHalfPiLarge(ax);
}

}  // namespace kluven::real48_detail
