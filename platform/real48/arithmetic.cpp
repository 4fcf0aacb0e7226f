// The exact paths of * and /.
//
// The inline operations (real48.hpp) take the double result when it is not a
// 40-bit midpoint; otherwise these work on the exact integer significands
// and round once, to nearest with ties to even (RoundToWord). Either way the
// result is the exact result correctly rounded.
#include <cstdint>

#include "real48/real48.hpp"
#include "real48/real48_detail.hpp"

namespace kluven::real48_detail {

bool MultiplyWordsExactly(std::uint64_t a, std::uint64_t b, std::uint64_t& w) {
  if (BiasedExponent(a) == 0 || BiasedExponent(b) == 0) {
    w = 0;
    return true;
  }
  // 80-bit exact product from 20-bit halves (no partial product or sum
  // exceeds 64 bits); its top 64 bits and a sticky bit for the rest.
  const std::uint64_t a1 = Significand(a) >> 20;
  const std::uint64_t a0 = Significand(a) & 0xFFFFFU;
  const std::uint64_t b1 = Significand(b) >> 20;
  const std::uint64_t b0 = Significand(b) & 0xFFFFFU;
  const std::uint64_t middle = a1 * b0 + a0 * b1;                  // < 2^41
  const std::uint64_t low = a0 * b0 + ((middle & 0xFFFFFU) << 20);  // < 2^41: bits 0..40 of the product
  const std::uint64_t upper = a1 * b1 + (middle >> 20) + (low >> 40);  // bits 40..79
  const std::uint64_t high = (upper << 24) | ((low & ((std::uint64_t{1} << 40) - 1)) >> 16);
  const bool sticky = (low & 0xFFFFU) != 0;
  const int lsbExponent = BiasedExponent(a) + BiasedExponent(b) - 2 * kSignificandBias + 16;
  return RoundToWord(SignOf(a) != SignOf(b), lsbExponent, high, sticky, w);
}

// The divisor is not zero.
bool DivideWordsExactly(std::uint64_t a, std::uint64_t b, std::uint64_t& w) {
  if (BiasedExponent(a) == 0) {
    w = 0;
    return true;
  }
  const std::uint64_t dividend = Significand(a);
  const std::uint64_t divisor = Significand(b);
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
  const int lsbExponent = BiasedExponent(a) - BiasedExponent(b) - 42;
  return RoundToWord(SignOf(a) != SignOf(b), lsbExponent, quotient, remainder != 0, w);
}

}  // namespace kluven::real48_detail
