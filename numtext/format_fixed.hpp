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
// division and no rounding. The result holds the count of blanks and the few
// characters by value: nothing is allocated, so a timed path can format, and no
// locale is consulted.
#pragma once

#include "real48/real48.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kluven {

// |x| = g1.g2...g12 * 10^exponent, digits cut, not rounded, with g1 not 0.
// Zero has twelve 0 digits and exponent 0.
struct DecimalDigits {
  std::array<std::uint8_t, 12> digits{};
  int exponent = 0;
};

DecimalDigits LeadingDecimalDigits(Real48 x);

// A right-aligned text as a count of leading blanks and the characters after
// them, a few dozen bytes whatever the field's width: the blanks are written
// where the text is written (rtl::Write takes it as it is).
class FixedText {
 public:
  // Sign, 40 integer digits, point and 11 decimals.
  static constexpr std::size_t kMaxCharacters = 53;

  // characters.size() is at most kMaxCharacters.
  FixedText(std::uint16_t blanks, std::string_view characters)
      : blanks_(blanks), length_(static_cast<std::uint8_t>(characters.size())) {
    for (std::size_t i = 0; i < characters.size(); ++i) chars_[i] = characters[i];
  }

  std::size_t Blanks() const { return blanks_; }
  std::string_view Characters() const { return {chars_.data(), length_}; }
  std::size_t Size() const { return Blanks() + length_; }


 private:
  std::uint16_t blanks_;
  std::uint8_t length_;
  std::array<char, kMaxCharacters> chars_;
};

// The text of x with min(decimals, 11) decimals, blanks in front up to width
// characters; a longer text is returned whole.
FixedText FormatFixed(Real48 x, std::uint16_t width, std::uint16_t decimals);

}  // namespace kluven
