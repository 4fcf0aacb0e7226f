// The 48-bit real: six bytes, 40 significant bits.
//
//   byte 0      exponent biased by 129; 0 means the value zero
//   bytes 1..5  39-bit fraction below an implied leading 1, byte 1 least
//               significant; bit 7 of byte 5 is the sign
//
//   value = (-1)^sign * 1.fraction * 2^(byte0 - 129)
//
// Magnitudes run from 2^-128 (about 2.9e-39) to just below 2^127 (about
// 1.7e38). There is no gradual underflow, no infinity and no NaN. Every
// operation and every maths function returns the exact result rounded to the
// nearest 48-bit real, ties to even; a result below 2^-128 after rounding is
// zero (six zero bytes), one beyond the largest is the overflow fault.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "real48/accurate_path.hpp"

namespace kluven {

class Real48;
namespace real48_detail {
std::uint64_t WordOf(Real48 x);
Real48 RealOf(std::uint64_t w);
}  // namespace real48_detail

class Real48 {
 public:
  using ByteArray = std::array<std::uint8_t, 6>;

  constexpr Real48() = default;
  // Exact: every 32-bit integer has at most 32 significant bits.
  constexpr Real48(std::int32_t value);  // NOLINT(google-explicit-constructor): integers convert as in arithmetic

  static constexpr Real48 FromBytes(const ByteArray& bytes) {
    Real48 r;
    r.bytes_ = bytes;
    return r;
  }
  constexpr ByteArray Bytes() const { return bytes_; }

  // Nearest 48-bit real, ties to even; overflow is the run-time fault 205.
  static Real48 FromDouble(double value);
  // Exact: 40 significant bits and the exponent range fit in a double.
  double ToDouble() const;

  constexpr bool IsZero() const { return bytes_[0] == 0; }
  constexpr bool IsNegative() const { return bytes_[0] != 0 && (bytes_[5] & 0x80U) != 0; }

  friend Real48 operator+(Real48 a, Real48 b);
  friend Real48 operator-(Real48 a, Real48 b);
  friend Real48 operator*(Real48 a, Real48 b);
  friend Real48 operator/(Real48 a, Real48 b);
  friend constexpr Real48 operator-(Real48 a) {
    if (a.IsZero()) {
      return Real48();
    }
    a.bytes_[5] = static_cast<std::uint8_t>(a.bytes_[5] ^ 0x80U);
    return a;
  }

  friend bool operator==(Real48 a, Real48 b);
  friend bool operator!=(Real48 a, Real48 b) { return !(a == b); }
  friend bool operator<(Real48 a, Real48 b);
  friend bool operator>(Real48 a, Real48 b) { return b < a; }
  friend bool operator<=(Real48 a, Real48 b) { return !(b < a); }
  friend bool operator>=(Real48 a, Real48 b) { return !(a < b); }

 private:
  friend std::uint64_t real48_detail::WordOf(Real48 x);
  friend Real48 real48_detail::RealOf(std::uint64_t w);

  ByteArray bytes_{};
};

constexpr Real48::Real48(std::int32_t value) {
  if (value == 0) {
    return;
  }
  const bool negative = value < 0;
  const auto wide = static_cast<std::int64_t>(value);
  const auto magnitude = static_cast<std::uint64_t>(negative ? -wide : wide);
  int exponent = 63;
  while ((magnitude >> exponent) == 0) {
    --exponent;
  }
  // Significand left-aligned to 40 bits; the leading 1 is implied.
  const std::uint64_t significand = magnitude << (39 - exponent);
  bytes_[0] = static_cast<std::uint8_t>(exponent + 129);
  for (int i = 1; i <= 5; ++i) {
    bytes_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(significand >> (8 * (i - 1)));
  }
  bytes_[5] = static_cast<std::uint8_t>((bytes_[5] & 0x7FU) | (negative ? 0x80U : 0U));
}

// Maths library, found by argument-dependent lookup. Each is correctly
// rounded over the whole format: the exact result rounded to nearest, ties
// to even.
//
// sqrt: the double square root (correctly rounded to 53 bits) rounded to 40
//   bits, which is the exact root's rounding unless the double is a 40-bit
//   midpoint; then the exact integer square root. No error bound enters.
// ln, exp, arctan, sin, cos: the host's double function (error below 1 ulp
//   of double) when a rounding test with a 2-ulp margin shows that its
//   rounding is the exact result's; otherwise binary128 through libquadmath
//   (error a few ulps of binary128, below 2^-108 relative; tested with a
//   16-ulp margin). sin and cos reduce huge arguments exactly in both paths.
Real48 sqrt(Real48 x);  // x < 0: fault 207
Real48 ln(Real48 x);    // x <= 0: fault 207
Real48 exp(Real48 x);   // underflows to zero; overflow: fault 205
Real48 arctan(Real48 x);
Real48 sin(Real48 x);
Real48 cos(Real48 x);

// The operations work on the six bytes as one integer word: bits 0..7 the
// exponent byte, 8..46 the fraction, 47 the sign. The operations and the
// fast paths of the maths functions are inline, so that values stay in
// registers between operations; the rare exact and accurate paths and the
// fault reports are compiled out of line.
namespace real48_detail {

// Four bytes and two: a six-byte copy in one piece would go through memory.
inline std::uint64_t WordOf(Real48 x) {
  std::uint32_t low = 0;
  std::uint16_t high = 0;
  std::memcpy(&low, x.bytes_.data(), 4);
  std::memcpy(&high, x.bytes_.data() + 4, 2);
  if constexpr (std::endian::native == std::endian::big) {
    low = __builtin_bswap32(low);
    high = __builtin_bswap16(high);
  }
  return low | (static_cast<std::uint64_t>(high) << 32);
}

inline Real48 RealOf(std::uint64_t w) {
  auto low = static_cast<std::uint32_t>(w);
  auto high = static_cast<std::uint16_t>(w >> 32);
  if constexpr (std::endian::native == std::endian::big) {
    low = __builtin_bswap32(low);
    high = __builtin_bswap16(high);
  }
  Real48 x;
  std::memcpy(x.bytes_.data(), &low, 4);
  std::memcpy(x.bytes_.data() + 4, &high, 2);
  return x;
}

inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 47;
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;

// Orders values as numbers: zero 0, else the magnitude from exponent and
// fraction, with the sign applied.
inline std::int64_t OrderKey(std::uint64_t w) {
  if ((w & 0xFFU) == 0) {
    return 0;
  }
  const auto magnitude = static_cast<std::int64_t>(((w & 0xFFU) << 39) | ((w >> 8) & kFractionMask));
  return (w & kSignBit) != 0 ? -magnitude : magnitude;
}

// Exact: 40 bits and the exponent range fit in a double.
inline double DoubleFromWord(std::uint64_t w) {
  const std::uint64_t biased = w & 0xFFU;
  if (biased == 0) {
    return 0.0;
  }
  const std::uint64_t signAndFraction = ((w << 16) & (std::uint64_t{1} << 63)) | ((w << 5) & (kFractionMask << 13));
  return std::bit_cast<double>(signAndFraction | ((biased - 129 + 1023) << 52));
}

// Rounds a finite double to the format, to nearest with ties to even, zero
// below 2^-128; false on overflow.
inline bool RoundDoubleToWord(double y, std::uint64_t& w) {
  std::uint64_t u = std::bit_cast<std::uint64_t>(y);
  const std::uint64_t sign = (u >> 16) & kSignBit;
  u &= ~(std::uint64_t{1} << 63);
  // Round the 53-bit significand to 40 bits in place; a carry out of the
  // significand raises the exponent field, which is the right result.
  u += 0xFFFU + ((u >> 13) & 1U);
  const auto biased = static_cast<std::int64_t>(u >> 52) - 1023 + 129;
  if (biased < 1) {  // also zero and subnormal doubles
    w = 0;
    return true;
  }
  w = static_cast<std::uint64_t>(biased) | (((u >> 13) & kFractionMask) << 8) | sign;
  return biased <= 255;
}

// Rounds a finite double that is not a 40-bit midpoint (callers send the
// midpoints elsewhere) like RoundDoubleToWord: with no tie to break, adding
// half an ulp and truncating rounds to nearest. False when the result is
// zero or beyond the largest; `w` is then meaningless and RoundDoubleToWord
// decides.
inline bool RoundOffMidpointToWord(double y, std::uint64_t& w) {
  const std::uint64_t u = std::bit_cast<std::uint64_t>(y) + 0x1000U;
  // The sign above the exponent drops out of the low byte.
  w = (((u >> 52) - 1023 + 129) & 0xFFU) | ((u >> 5) & (kFractionMask << 8)) | ((u >> 16) & kSignBit);
  return ((u >> 52) & 0x7FFU) - (1023 - 129 + 1) <= 254;
}

// A double result of + - * / or sqrt is the exact result correctly rounded
// to 53 bits (IEEE 754, evaluated in double). Rounding that again to 40 bits
// gives the exact result's 40-bit rounding unless it fell on a 40-bit
// midpoint: the midpoints are doubles and rounding is monotonic, so a result
// that is not a midpoint lies on the same side of every midpoint as the
// exact value. Only then does the exact integer path run.
inline bool IsFortyBitMidpoint(double y) { return (std::bit_cast<std::uint64_t>(y) & 0x1FFFU) == 0x1000U; }
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
inline constexpr bool kDoubleIsCorrectlyRounded = true;
#else
inline constexpr bool kDoubleIsCorrectlyRounded = false;  // excess precision would round twice
#endif

// Fault reports; the address reported is the return address of this call,
// that is the place of the faulting operation in its caller.
[[noreturn, gnu::noinline, gnu::cold]] void FailDivisionByZero();
[[noreturn, gnu::noinline, gnu::cold]] void FailOverflow();
[[noreturn, gnu::noinline, gnu::cold]] void FailInvalidOperation();

// Exact integer arithmetic on the significands, rounded once; false on
// overflow.
bool AddWordsExactly(std::uint64_t a, std::uint64_t b, std::uint64_t& w);
bool MultiplyWordsExactly(std::uint64_t a, std::uint64_t b, std::uint64_t& w);
bool DivideWordsExactly(std::uint64_t a, std::uint64_t b, std::uint64_t& w);
std::uint64_t SqrtWordExactly(std::uint64_t positive);

// The 40-bit rounding of `y`, the double result of a op b, through the exact
// path `Exact` when y is a midpoint; overflow is the fault.
template <bool (*Exact)(std::uint64_t, std::uint64_t, std::uint64_t&)>
inline std::uint64_t RoundArithmetic(double y, std::uint64_t a, std::uint64_t b) {
  std::uint64_t w = 0;
  if (kDoubleIsCorrectlyRounded && !IsFortyBitMidpoint(y)) {
    if (RoundOffMidpointToWord(y, w) || RoundDoubleToWord(y, w)) {
      return w;
    }
  } else {
    std::uint64_t exact = 0;  // apart from w, whose address would keep it in memory
    if (Exact(a, b, exact)) {
      return exact;
    }
  }
  FailOverflow();
}

inline std::uint64_t AddWords(std::uint64_t a, std::uint64_t b) {
  return RoundArithmetic<AddWordsExactly>(DoubleFromWord(a) + DoubleFromWord(b), a, b);
}

inline std::uint64_t MultiplyWords(std::uint64_t a, std::uint64_t b) {
  return RoundArithmetic<MultiplyWordsExactly>(DoubleFromWord(a) * DoubleFromWord(b), a, b);
}

inline std::uint64_t DivideWords(std::uint64_t a, std::uint64_t b) {
  if ((b & 0xFFU) == 0) {
    FailDivisionByZero();
  }
  return RoundArithmetic<DivideWordsExactly>(DoubleFromWord(a) / DoubleFromWord(b), a, b);
}

inline std::uint64_t SqrtWord(std::uint64_t a) {
  if ((a & 0xFFU) == 0) {
    return 0;
  }
  if ((a & kSignBit) != 0) {
    FailInvalidOperation();
  }
  const double y = __builtin_sqrt(DoubleFromWord(a));
  std::uint64_t w = 0;
  if (kDoubleIsCorrectlyRounded && !IsFortyBitMidpoint(y)) {
    RoundOffMidpointToWord(y, w);  // within range: sqrt halves the exponent
    return w;
  }
  return SqrtWordExactly(a);
}

inline std::uint64_t WordFromDouble(double value) {
  if (value != value) {
    FailInvalidOperation();
  }
  std::uint64_t w = 0;
  if (!RoundDoubleToWord(value, w)) {  // also the infinities
    FailOverflow();
  }
  return w;
}

// The maths functions. Fast path: the host's double function of the exact
// argument (every Real48 is a double), then the rounding test below; the
// accurate path in binary128 (accurate_path.cpp) when the test fails.
//
// Error bound of the fast path, in units in the last place of the double
// result: glibc documents its exp, log, atan, sin and cos as within 1 ulp
// (sin and cos with exact argument reduction, Payne-Hanek for huge
// arguments), so a margin of 2 ulps covers them with room to spare.
inline constexpr std::uint64_t kFastPathErrorUlps = 2;

// True when every value within the error bound of `y` rounds to the same
// 40-bit value as `y`: the 13 bits below the 40-bit significand are farther
// than the bound from the halfway pattern 1000000000000b. (Near a power of two
// the next rounding boundary is 2^11 ulps away, far beyond the bound.) Fails
// for 5 of the 8192 patterns, about 0.06 % of random results.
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
    return RoundOffMidpointToWord(fast, w) || RoundDoubleToWord(fast, w);
  }
  std::uint64_t accurate = 0;  // apart from w, whose address would keep it in memory
  const bool inRange = RoundAccurately(function, x, accurate);
  w = accurate;
  return inRange;
}

// Natural logarithm; ln 1 = 0 comes out exact. |ln x| < 89: no overflow.
inline std::uint64_t LnWord(std::uint64_t wx) {
  if ((wx & 0xFFU) == 0 || (wx & kSignBit) != 0) {
    FailInvalidOperation();
  }
  const double x = DoubleFromWord(wx);
  std::uint64_t w = 0;
  RoundFunctionResult(MathsFunction::kLn, x, std::log(x), w);
  return w;
}

// Exponential. exp(89) > 2^128 overflows for certain and exp(-89.5) < 2^-129
// is zero for certain; in between the rounded result decides.
inline std::uint64_t ExpWord(std::uint64_t wx) {
  const double x = DoubleFromWord(wx);
  if (x > 89.0) {
    FailOverflow();
  }
  if (x < -89.5) {
    return 0;
  }
  std::uint64_t w = 0;
  if (!RoundFunctionResult(MathsFunction::kExp, x, std::exp(x), w)) {
    FailOverflow();
  }
  return w;
}

// A function with no fault and no overflow (|result| < 2): the fast path of
// `host`, else the accurate path.
template <MathsFunction function, typename HostFn>
inline std::uint64_t EvaluateBounded(std::uint64_t wx, HostFn host) {
  const double x = DoubleFromWord(wx);
  std::uint64_t w = 0;
  RoundFunctionResult(function, x, host(x), w);
  return w;
}

inline std::uint64_t ArctanWord(std::uint64_t wx) {
  return EvaluateBounded<MathsFunction::kArctan>(wx, [](double x) { return std::atan(x); });
}

// Sine and cosine of every value up to the largest.
inline std::uint64_t SinWord(std::uint64_t wx) {
  return EvaluateBounded<MathsFunction::kSin>(wx, [](double x) { return std::sin(x); });
}

inline std::uint64_t CosWord(std::uint64_t wx) {
  return EvaluateBounded<MathsFunction::kCos>(wx, [](double x) { return std::cos(x); });
}

}  // namespace real48_detail

#define KLUVEN_REAL48_INLINE [[gnu::always_inline]] inline

KLUVEN_REAL48_INLINE Real48 Real48::FromDouble(double value) {
  return real48_detail::RealOf(real48_detail::WordFromDouble(value));
}
KLUVEN_REAL48_INLINE double Real48::ToDouble() const {
  return real48_detail::DoubleFromWord(real48_detail::WordOf(*this));
}

KLUVEN_REAL48_INLINE Real48 operator+(Real48 a, Real48 b) {
  return real48_detail::RealOf(real48_detail::AddWords(real48_detail::WordOf(a), real48_detail::WordOf(b)));
}
KLUVEN_REAL48_INLINE Real48 operator-(Real48 a, Real48 b) {
  return real48_detail::RealOf(
      real48_detail::AddWords(real48_detail::WordOf(a), real48_detail::WordOf(b) ^ real48_detail::kSignBit));
}
KLUVEN_REAL48_INLINE Real48 operator*(Real48 a, Real48 b) {
  return real48_detail::RealOf(real48_detail::MultiplyWords(real48_detail::WordOf(a), real48_detail::WordOf(b)));
}
KLUVEN_REAL48_INLINE Real48 operator/(Real48 a, Real48 b) {
  return real48_detail::RealOf(real48_detail::DivideWords(real48_detail::WordOf(a), real48_detail::WordOf(b)));
}
KLUVEN_REAL48_INLINE bool operator==(Real48 a, Real48 b) {
  return real48_detail::OrderKey(real48_detail::WordOf(a)) == real48_detail::OrderKey(real48_detail::WordOf(b));
}
KLUVEN_REAL48_INLINE bool operator<(Real48 a, Real48 b) {
  return real48_detail::OrderKey(real48_detail::WordOf(a)) < real48_detail::OrderKey(real48_detail::WordOf(b));
}

KLUVEN_REAL48_INLINE Real48 sqrt(Real48 x) {
  return real48_detail::RealOf(real48_detail::SqrtWord(real48_detail::WordOf(x)));
}
KLUVEN_REAL48_INLINE Real48 ln(Real48 x) {
  return real48_detail::RealOf(real48_detail::LnWord(real48_detail::WordOf(x)));
}
KLUVEN_REAL48_INLINE Real48 exp(Real48 x) {
  return real48_detail::RealOf(real48_detail::ExpWord(real48_detail::WordOf(x)));
}
KLUVEN_REAL48_INLINE Real48 arctan(Real48 x) {
  return real48_detail::RealOf(real48_detail::ArctanWord(real48_detail::WordOf(x)));
}
KLUVEN_REAL48_INLINE Real48 sin(Real48 x) {
  return real48_detail::RealOf(real48_detail::SinWord(real48_detail::WordOf(x)));
}
KLUVEN_REAL48_INLINE Real48 cos(Real48 x) {
  return real48_detail::RealOf(real48_detail::CosWord(real48_detail::WordOf(x)));
}

#undef KLUVEN_REAL48_INLINE

}  // namespace kluven
