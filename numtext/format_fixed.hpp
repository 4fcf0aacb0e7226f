// Fixed-point text of a 48-bit real, right-aligned in a field.
//
// The text shows at most 11 decimals and at most 11 significant digits. It is
// built from the first 12 significant decimal digits of the value as stored,
// cut after the twelfth: the kept digits are rounded half up on the digit that
// follows them, a carry out of the first digit turning them into a single 1
// one place higher.
//
// The 12 digits are exact for every value of the format. The value is a 40-bit
// integer m times 2^s with s from -167 to 87; it equals m * 5^-s * 10^s when s
// is negative and m * 2^s otherwise, so an integer held in base 10^9 limbs and
// multiplied by powers of 5 or 2 gives the decimal digits directly, with no
// division and no rounding. The text is assembled in a local buffer and copied
// once into the returned string; no locale is consulted.
#pragma once

#include "real48/real48.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace kluven {

// |x| = g1.g2...g12 * 10^exponent, digits cut, not rounded, with g1 not 0.
// Zero has twelve 0 digits and exponent 0.
struct DecimalDigits {
  std::array<std::uint8_t, 12> digits{};
  int exponent = 0;
};

DecimalDigits LeadingDecimalDigits(Real48 x);

// The text of x with min(decimals, 11) decimals, blanks in front up to
// `width` characters; a longer text is returned whole.
std::string FormatFixed(Real48 x, std::uint16_t width, std::uint16_t decimals);

}  // namespace kluven
