// What each path of ln, exp, arctan, sin and cos hands to its rounding test,
// before the rounding: the approximation hi + lo of the function value f and
// the bound err the test is given, |hi + lo - f| <= err by the path's error
// account. For the tests, which measure the actual error against err; the
// paths themselves (maths.hpp) round the same values, so these entries change
// nothing in their results.
//
// Where a fast path's test is the cheap one (RoundIfFarFromBoundary, a margin
// in ulps of one double), lo is 0 and err is that margin times the ulp.
// Defined for the arguments that reach the path's evaluation: not for the
// special cases each function decides first (see its file).
#pragma once

#include <bit>
#include <cstdint>

#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

struct Unrounded {
  double hi;
  double lo;
  double err;
};

Unrounded LnFastUnrounded(double x);       // x > 0
Unrounded LnAccurateUnrounded(double x);   // x > 0, x != 1
Unrounded ExpFastUnrounded(double x);      // 2^-41 < |x|, -90 <= x <= 89
Unrounded ExpAccurateUnrounded(double x);  // likewise
Unrounded ArctanFastUnrounded(double x);   // 2^-21 <= |x| < 2^40
Unrounded ArctanAccurateUnrounded(double x);
Unrounded SinFastUnrounded(double x);      // |x| >= 2^-21
Unrounded SinAccurateUnrounded(double x);
Unrounded CosFastUnrounded(double x);      // |x| >= 2^-21
Unrounded CosAccurateUnrounded(double x);

// The ulp of a double, 2^-52 of its binade (y normal, not zero).
inline double UlpOfDouble(double y) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(y) & kDoubleExponentMask) * 0x1p-52;
}

}  // namespace kluven::real48_detail
