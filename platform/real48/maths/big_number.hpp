// Unsigned integers of any length, for the exact tier of the maths functions
// (exact_tier.cpp): the few operations that fixed-point series need, in
// plain portable integer arithmetic (32-bit limbs, least significant first,
// 64-bit intermediates). The tier runs so rarely (see exact_tier.cpp) that
// clarity comes first; these are its only heap allocations.
#pragma once

#include <cstdint>
#include <vector>

namespace kluven::real48_detail {

class BigNumber {
 public:
  BigNumber() = default;
  explicit BigNumber(std::uint64_t value);
  // value * 2^shift.
  static BigNumber PowerOfTwo(int shift);

  bool IsZero() const { return limbs_.empty(); }
  // Number of significant bits (0 for zero).
  int BitLength() const;
  // Bits [from, from + 64) as an integer (bits beyond the top are zero).
  std::uint64_t BitsFrom(int from) const;
  bool AnyBitBelow(int position) const;

  friend bool operator<(const BigNumber& a, const BigNumber& b) { return Compare(a, b) < 0; }
  friend bool operator==(const BigNumber& a, const BigNumber& b) { return a.limbs_ == b.limbs_; }
  static int Compare(const BigNumber& a, const BigNumber& b);

  friend BigNumber operator+(const BigNumber& a, const BigNumber& b);
  // a - b for a >= b.
  friend BigNumber operator-(const BigNumber& a, const BigNumber& b);
  friend BigNumber operator*(const BigNumber& a, const BigNumber& b);
  BigNumber ShiftedLeft(int bits) const;
  // Truncating: floor(value / 2^bits).
  BigNumber ShiftedRight(int bits) const;
  BigNumber TimesSmall(std::uint64_t factor) const;  // factor < 2^32
  // Truncating division by a divisor below 2^47 (long division in 16-bit
  // steps, so that remainder and step fit in 64 bits).
  BigNumber DividedBySmall(std::uint64_t divisor) const;
  // (value * 2^shift) mod divisor for value < divisor, by doubling and
  // subtracting, with the quotient modulo 4 (its two lowest bits).
  BigNumber ScaledRemainder(int shift, const BigNumber& divisor, unsigned& quotientModFour) const;

 private:
  void Trim();
  std::vector<std::uint32_t> limbs_;
};

}  // namespace kluven::real48_detail
