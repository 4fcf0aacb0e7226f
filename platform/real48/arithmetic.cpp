// + - * /, comparisons and the conversions to and from double.
//
// Every operation works on the exact integer significands and rounds once,
// to nearest with ties to even (RoundToWord), so results are correctly
// rounded; no double rounding through a wider floating type.
#include <cmath>
#include <cstdint>
#include <utility>

#include "real48/real48.hpp"
#include "real48/real48_word.hpp"
#include "real48/run_error.hpp"

namespace kluven {

using namespace real48_word;

namespace {

[[noreturn]] void FailOverflow(const void* site) { ReportRunError(RunError::kFloatingPointOverflow, site); }

// Sum of two words; subtraction is the sum with the second sign flipped.
Real48 AddWords(std::uint64_t a, std::uint64_t b, const void* site) {
  if (BiasedExponent(a) == 0) {
    return BiasedExponent(b) == 0 ? Real48() : RealOf(b);
  }
  if (BiasedExponent(b) == 0) {
    return RealOf(a);
  }
  // Order by magnitude: exponent, then significand.
  if (BiasedExponent(a) < BiasedExponent(b) ||
      (BiasedExponent(a) == BiasedExponent(b) && Significand(a) < Significand(b))) {
    std::swap(a, b);
  }
  const int distance = BiasedExponent(a) - BiasedExponent(b);
  // 23 guard bits: the larger operand fills bits 23..62, so the sum stays
  // below 2^64 and a difference loses at most one bit to normalisation.
  const std::uint64_t larger = Significand(a) << 23;
  std::uint64_t smaller = 0;
  bool sticky = true;
  if (distance < 63) {
    const std::uint64_t shifted = Significand(b) << 23;
    smaller = shifted >> distance;
    sticky = (shifted & ((std::uint64_t{1} << distance) - 1)) != 0;
  }
  std::uint64_t result;
  if (SignOf(a) == SignOf(b)) {
    result = larger + smaller;
  } else {
    // larger - (smaller + f) with 0 < f < 1 is (larger - smaller - 1) + (1 - f).
    result = larger - smaller - (sticky ? 1U : 0U);
    if (result == 0) {
      return Real48();
    }
  }
  std::uint64_t w;
  if (!RoundToWord(SignOf(a), BiasedExponent(a) - kSignificandBias - 23, result, sticky, w)) {
    FailOverflow(site);
  }
  return RealOf(w);
}

// Integer key that orders values as numbers: zero 0, magnitude from exponent
// and fraction, sign applied.
std::int64_t OrderKey(std::uint64_t w) {
  if (BiasedExponent(w) == 0) {
    return 0;
  }
  const auto magnitude = static_cast<std::int64_t>((static_cast<std::uint64_t>(BiasedExponent(w)) << 39) |
                                                   ((w >> 8) & kFractionMask));
  return SignOf(w) ? -magnitude : magnitude;
}

}  // namespace

Real48 operator+(Real48 a, Real48 b) { return AddWords(WordOf(a), WordOf(b), __builtin_return_address(0)); }

Real48 operator-(Real48 a, Real48 b) {
  return AddWords(WordOf(a), WordOf(b) ^ kSignBit, __builtin_return_address(0));
}

Real48 operator*(Real48 a, Real48 b) {
  const std::uint64_t wa = WordOf(a);
  const std::uint64_t wb = WordOf(b);
  if (BiasedExponent(wa) == 0 || BiasedExponent(wb) == 0) {
    return Real48();
  }
  // 80-bit exact product; its top 64 bits and a sticky bit for the rest.
  const UInt128 product = static_cast<UInt128>(Significand(wa)) * Significand(wb);
  const auto high = static_cast<std::uint64_t>(product >> 16);
  const bool sticky = (static_cast<std::uint64_t>(product) & 0xFFFFU) != 0;
  const int lsbExponent = BiasedExponent(wa) + BiasedExponent(wb) - 2 * kSignificandBias + 16;
  std::uint64_t w;
  if (!RoundToWord(SignOf(wa) != SignOf(wb), lsbExponent, high, sticky, w)) {
    FailOverflow(__builtin_return_address(0));
  }
  return RealOf(w);
}

Real48 operator/(Real48 a, Real48 b) {
  const std::uint64_t wa = WordOf(a);
  const std::uint64_t wb = WordOf(b);
  if (BiasedExponent(wb) == 0) {
    ReportRunError(RunError::kDivisionByZero, __builtin_return_address(0));
  }
  if (BiasedExponent(wa) == 0) {
    return Real48();
  }
  const std::uint64_t dividend = Significand(wa);
  const std::uint64_t divisor = Significand(wb);
  // Quotient floor(dividend * 2^42 / divisor), 42 or 43 bits. The double
  // quotient is within 2^-53 relative, so the estimate is off by at most one;
  // the remainder (exact modulo 2^64, and small) corrects it.
  auto quotient = static_cast<std::uint64_t>(static_cast<double>(dividend) / static_cast<double>(divisor) * 0x1p42);
  auto remainder = static_cast<std::int64_t>((dividend << 42) - quotient * divisor);
  const auto signedDivisor = static_cast<std::int64_t>(divisor);
  while (remainder < 0) {
    --quotient;
    remainder += signedDivisor;
  }
  while (remainder >= signedDivisor) {
    ++quotient;
    remainder -= signedDivisor;
  }
  const int lsbExponent = BiasedExponent(wa) - BiasedExponent(wb) - 42;
  std::uint64_t w;
  if (!RoundToWord(SignOf(wa) != SignOf(wb), lsbExponent, quotient, remainder != 0, w)) {
    FailOverflow(__builtin_return_address(0));
  }
  return RealOf(w);
}

bool operator==(Real48 a, Real48 b) { return OrderKey(WordOf(a)) == OrderKey(WordOf(b)); }

bool operator<(Real48 a, Real48 b) { return OrderKey(WordOf(a)) < OrderKey(WordOf(b)); }

Real48 Real48::FromDouble(double value) {
  if (std::isnan(value)) {
    ReportRunError(RunError::kInvalidFloatingPointOperation, __builtin_return_address(0));
  }
  std::uint64_t w;
  if (std::isinf(value) || !RoundDoubleToWord(value, w)) {
    FailOverflow(__builtin_return_address(0));
  }
  return RealOf(w);
}

double Real48::ToDouble() const { return DoubleOf(WordOf(*this)); }

}  // namespace kluven
