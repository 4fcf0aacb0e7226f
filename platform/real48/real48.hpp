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
#include <cstdint>

namespace kluven {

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
// rounded over the whole format.
Real48 sqrt(Real48 x);    // x < 0: fault 207
Real48 ln(Real48 x);      // x <= 0: fault 207
Real48 exp(Real48 x);     // underflows to zero; overflow: fault 205
Real48 arctan(Real48 x);
Real48 sin(Real48 x);
Real48 cos(Real48 x);

}  // namespace kluven
