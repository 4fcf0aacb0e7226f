// Internal to the 48-bit real: the six bytes as one integer word, and the
// rounding of exact results to the format.
//
//   word bits 0..7    biased exponent (0: zero)
//   word bits 8..46   39-bit fraction
//   word bit 47       sign
#pragma once

#include "real48/real48.hpp"

#include <bit>
#include <cstdint>

namespace kluven::real48_word {

__extension__ using UInt128 = unsigned __int128;

inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;
inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 39;
inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 47;
// A significand of 40 bits with the hidden bit at bit 39 weighs
// 2^(biased exponent - kSignificandBias).
inline constexpr int kSignificandBias = 129 + 39;

inline std::uint64_t WordOf(Real48 x) {
  const Real48::ByteArray b = x.Bytes();
  std::uint64_t w = 0;
  for (int i = 5; i >= 0; --i) {
    w = (w << 8) | b[static_cast<std::size_t>(i)];
  }
  return w;
}

inline Real48 RealOf(std::uint64_t w) {
  Real48::ByteArray b{};
  for (std::size_t i = 0; i < 6; ++i) {
    b[i] = static_cast<std::uint8_t>(w >> (8 * i));
  }
  return Real48::FromBytes(b);
}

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

// Rounds a double to the format. `y` must be finite; false on overflow.
inline bool RoundDoubleToWord(double y, std::uint64_t& w) {
  std::uint64_t u = std::bit_cast<std::uint64_t>(y);
  const bool negative = (u >> 63) != 0;
  u &= ~(std::uint64_t{1} << 63);
  if (u < (std::uint64_t{1} << 52)) {  // zero or subnormal: far below 2^-128
    w = 0;
    return true;
  }
  // Round the 53-bit significand to 40 bits in place; a carry out of the
  // significand raises the exponent field, which is the right result.
  u += 0xFFFU + ((u >> 13) & 1U);
  const int topExponent = static_cast<int>(u >> 52) - 1023;
  return AssembleWord(negative, topExponent, u >> 13, w);
}

inline double DoubleOf(std::uint64_t w) {
  const int biased = BiasedExponent(w);
  if (biased == 0) {
    return 0.0;
  }
  const std::uint64_t bits = (SignOf(w) ? std::uint64_t{1} << 63 : 0) |
                             (static_cast<std::uint64_t>(biased - 129 + 1023) << 52) |
                             (((w >> 8) & kFractionMask) << 13);
  return std::bit_cast<double>(bits);
}

}  // namespace kluven::real48_word
