// Internal to the maths library: the rounding test of the fast path and the
// hand-over to the accurate path.
#pragma once

#include <bit>
#include <cstdint>

#include "real48/accurate_path.hpp"
#include "real48/real48_detail.hpp"

namespace kluven::real48_detail {

// Error bound of the fast path, in units in the last place of the double
// result. The fast path is the host's double function on the exact argument;
// glibc documents these as within 1 ulp (its dbl-64 exp, log, atan, sin, cos,
// with exact argument reduction for sin and cos), so 2 leaves a margin.
inline constexpr std::uint64_t kFastPathErrorUlps = 2;

// True when every value within the error bound of `y` rounds to the same
// 40-bit value as `y`: the 13 bits below the 40-bit significand are farther
// than the bound from the halfway pattern 1000000000000b. (Near a power of two
// the next rounding boundary is 2^11 ulps away, far beyond the bound.)
inline bool IsRoundingDecided(double y) {
  const std::uint64_t below = std::bit_cast<std::uint64_t>(y) & 0x1FFFU;
  return below > 0x1000U + kFastPathErrorUlps || below + kFastPathErrorUlps < 0x1000U;
}

// The accurate path: `function` of the exact argument `x` in binary128,
// rounded to 40 bits; false on overflow. Counts its runs.
bool RoundAccurately(MathsFunction function, double x, std::uint64_t& w);

// Rounds the fast path's result `fast` of `function` at `x`, through the
// accurate path when the rounding test fails; false on overflow.
inline bool RoundFunctionResult(MathsFunction function, double x, double fast, std::uint64_t& w) {
  if (IsRoundingDecided(fast)) [[likely]] {
    return RoundDoubleToWord(fast, w);
  }
  return RoundAccurately(function, x, w);
}

}  // namespace kluven::real48_detail
