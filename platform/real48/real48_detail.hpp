// Internal to the 48-bit real: the fields of the word (see real48.hpp) and
// the rounding of exact integer results to the format.
//
//   word bits 0..7    biased exponent (0: zero)
//   word bits 8..46   39-bit fraction
//   word bit 47       sign
#pragma once

#include <bit>
#include <cstdint>

#include "real48/real48.hpp"

namespace kluven::real48_detail {

inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 39;
// A significand of 40 bits with the hidden bit at bit 39 weighs
// 2^(biased exponent - kSignificandBias).
inline constexpr int kSignificandBias = 129 + 39;

inline int BiasedExponent(std::uint64_t w) { return static_cast<int>(w & 0xFFU); }
inline std::uint64_t Significand(std::uint64_t w) { return ((w >> 8) & kFractionMask) | kHiddenBit; }
inline bool SignOf(std::uint64_t w) { return (w & kSignBit) != 0; }

// The word of sign * significand * 2^(topExponent - 39), significand in
// [2^39, 2^40); false when the magnitude is beyond the largest (overflow).
// Magnitudes below 2^-128 give zero.
inline bool AssembleWord(bool negative, int topExponent, std::uint64_t significand, std::uint64_t& w) {
  const int biased = topExponent + 129;
  if (biased < 1) {
    w = 0;
    return true;
  }
  if (biased > 255) {
    return false;
  }
  w = static_cast<std::uint64_t>(biased) | ((significand & kFractionMask) << 8) | (negative ? kSignBit : 0);
  return true;
}

// Rounds (significand + sticky fraction) * 2^lsbExponent to 40 bits, to
// nearest, ties to even. `sticky` says that nonzero bits below bit 0 were
// dropped; callers with sticky keep the significand's top bit at 40 or above,
// so the sticky bits lie below the rounding position.
inline bool RoundToWord(bool negative, int lsbExponent, std::uint64_t significand, bool sticky, std::uint64_t& w) {
  const int top = 63 - std::countl_zero(significand);
  std::uint64_t kept;
  int topExponent = lsbExponent + top;
  if (top > 39) {
    const int shift = top - 39;
    kept = significand >> shift;
    const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1U) != 0))) {
      ++kept;
      if (kept >> 40 != 0) {
        kept >>= 1;
        ++topExponent;
      }
    }
  } else {
    kept = significand << (39 - top);
  }
  return AssembleWord(negative, topExponent, kept, w);
}

}  // namespace kluven::real48_detail
