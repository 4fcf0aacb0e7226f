// Square root, the exact path (the inline SqrtValue in real48.hpp takes the
// double square root when it is not a 40-bit midpoint): the integer square
// root of the significand scaled to 85 bits, with its remainder as the
// sticky bit, rounded once. The double square root only seeds the integer
// root (within one of it) and the exact remainder corrects it, so the result
// is correctly rounded; no error bound enters.
#include <cmath>
#include <cstdint>

#include "real48/real48.hpp"
#include "real48/real48_detail.hpp"

namespace kluven::real48_detail {

// The argument is positive.
std::uint64_t SqrtWordExactly(std::uint64_t wx) {
  // x = significand * 2^exponent with an even exponent; significand < 2^41.
  std::uint64_t significand = Significand(wx);
  int exponent = BiasedExponent(wx) - kSignificandBias;
  if ((exponent & 1) != 0) {
    significand <<= 1;
    --exponent;
  }
  // root = floor(sqrt(significand * 2^44)), 42 or 43 bits. Squares and the
  // remainder are computed modulo 2^64; the true remainder is below 2^45.
  auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(significand)) * 0x1p22);
  auto remainder = static_cast<std::int64_t>((significand << 44) - root * root);
  while (remainder < 0) {
    --root;
    remainder += static_cast<std::int64_t>(2 * root + 1);
  }
  while (remainder > static_cast<std::int64_t>(2 * root)) {
    remainder -= static_cast<std::int64_t>(2 * root + 1);
    ++root;
  }
  std::uint64_t w = 0;
  RoundToWord(false, (exponent - 44) / 2, root, remainder != 0, w);  // never overflows
  return w;
}

}  // namespace kluven::real48_detail
