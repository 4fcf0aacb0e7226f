// The accurate path of the maths functions: binary128 (113-bit significand)
// through libquadmath, the compiler's own run-time library.
//
// Error bound: libquadmath's logq, expq, atanq, sinq and cosq are within a few
// ulps of binary128 (sinq and cosq reduce huge arguments exactly, with a
// table of 2/pi wide enough for the whole binary128 range, so far more than
// enough for 2^127). The rounding test allows 16 ulps, that is 2^-108
// relative, 68 bits below the 40-bit rounding position; a 40-bit argument
// whose result lies closer than that to a rounding boundary is not expected
// to exist (the closest expected is around 2^-(40 + 40 + a few) relative).
#include "real48/accurate_path.hpp"

#include <quadmath.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "real48/real48.hpp"
#include "real48/real48_detail.hpp"

namespace kluven {

namespace {

std::array<std::uint64_t, kMathsFunctionCount> accuratePathCounts{};
std::uint64_t unresolvedRoundingCount = 0;

__extension__ using Quad = __float128;

inline constexpr real48_detail::UInt128 kQuadErrorUlps = 16;

Quad EvaluateAccurately(MathsFunction function, Quad x) {
  switch (function) {
    case MathsFunction::kLn:
      return logq(x);
    case MathsFunction::kExp:
      return expq(x);
    case MathsFunction::kArctan:
      return atanq(x);
    case MathsFunction::kSin:
      return sinq(x);
    case MathsFunction::kCos:
      return cosq(x);
  }
  return x;
}

}  // namespace

std::uint64_t AccuratePathCount(MathsFunction function) {
  return accuratePathCounts[static_cast<std::size_t>(function)];
}

std::uint64_t UnresolvedRoundingCount() { return unresolvedRoundingCount; }

void ResetAccuratePathCounts() {
  accuratePathCounts.fill(0);
  unresolvedRoundingCount = 0;
}

namespace real48_detail {

bool RoundAccurately(MathsFunction function, double x, std::uint64_t& w) {
  ++accuratePathCounts[static_cast<std::size_t>(function)];
  const Quad q = EvaluateAccurately(function, static_cast<Quad>(x));
  UInt128 bits;
  std::memcpy(&bits, &q, sizeof bits);
  const bool negative = (bits >> 127) != 0;
  const auto biasedExponent = static_cast<int>((bits >> 112) & 0x7FFFU);
  if (biasedExponent == 0) {  // zero or subnormal binary128: far below 2^-128
    w = 0;
    return true;
  }
  // 113-bit significand; 73 bits below the 40-bit rounding position.
  const UInt128 significand = (bits & ((UInt128{1} << 112) - 1)) | (UInt128{1} << 112);
  const UInt128 below = significand & ((UInt128{1} << 73) - 1);
  const UInt128 half = UInt128{1} << 72;
  const UInt128 distance = below > half ? below - half : half - below;
  if (distance <= kQuadErrorUlps) {
    ++unresolvedRoundingCount;
  }
  const auto top = static_cast<std::uint64_t>(significand >> 49);  // 64 bits
  const bool sticky = (significand & ((UInt128{1} << 49) - 1)) != 0;
  return RoundToWord(negative, biasedExponent - 16383 - 63, top, sticky, w);
}

}  // namespace real48_detail

}  // namespace kluven
