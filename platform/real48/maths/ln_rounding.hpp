// The rounding test, also when hi lies exactly on a rounding boundary.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

// RoundIfDecided leaves f undecided whenever hi is itself a rounding boundary
// (its 13 low bits are 1 0...0, a 40-bit midpoint), whatever lo says, since
// RoundToFortyBits(hi) may then lie on the far side from f. That is 1 in 2^13
// of all results. Here hi is moved one 53-bit ulp toward lo, off the
// boundary and onto f's side; the step is exact, and taking it from lo costs
// one rounding below 2^-53 |rest|, which is added to err. The value f is
// then decided whenever |lo| > err, as everywhere else.
inline bool RoundIfDecidedOffBoundary(double hi, double lo, double err, double& out) {
  if (RoundIfDecided(hi, lo, err, out)) {
    return true;
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(hi);
  if ((bits & 0x1FFFU) != 0x1000U || lo == 0) {
    return false;
  }
  const bool awayFromZero = (hi < 0) == (lo < 0);
  const double moved = std::bit_cast<double>(awayFromZero ? bits + 1 : bits - 1);
  const double rest = lo - (moved - hi);  // moved - hi exact
  return RoundIfDecided(moved, rest, err + std::fabs(rest) * 0x1p-52, out);
}

}  // namespace kluven::real48_detail
