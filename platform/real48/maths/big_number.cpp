// Unsigned integers of any length (big_number.hpp).
#include "real48/maths/big_number.hpp"

#include <algorithm>
#include <cstddef>

namespace kluven::real48_detail {

// Stores 32-bit limbs, lowest first. Zero gets no limbs, the same form Trim leaves.
BigNumber::BigNumber(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

BigNumber BigNumber::PowerOfTwo(int shift) { return BigNumber(1).ShiftedLeft(shift); }

// Removes zero limbs at the top so that each value has one form. Compare goes by limb count first
// and BitLength looks only at the top limb, so both depend on this.
void BigNumber::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) {
    limbs_.pop_back();
  }
}

// Limbs {0, 5} give 32 + 3 = 35.
int BigNumber::BitLength() const {
  if (limbs_.empty()) {
    return 0;
  }
  int top = 0;
  for (std::uint32_t v = limbs_.back(); v != 0; v >>= 1) {
    ++top;
  }
  return static_cast<int>(32 * (limbs_.size() - 1)) + top;
}

// Gathers 64 bits with bit `from` lowest. Positions below 0 or past the top read as 0, so the
// value 1 read from -4 gives 16.
std::uint64_t BigNumber::BitsFrom(int from) const {
  std::uint64_t bits = 0;
  for (int i = 63; i >= 0; --i) {
    const int position = from + i;
    const auto limb = static_cast<std::size_t>(position / 32);
    const std::uint64_t bit = position >= 0 && limb < limbs_.size() ? (limbs_[limb] >> (position % 32)) & 1U : 0U;
    bits = (bits << 1) | bit;
  }
  return bits;
}

bool BigNumber::AnyBitBelow(int position) const {
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const int low = static_cast<int>(32 * i);
    if (low >= position) {
      return false;
    }
    const int count = std::min(32, position - low);
    // A full limb needs its own mask, since shifting a 32-bit value by 32 is undefined. For
    // position 40, limb 0 is tested whole and limb 1 by its low 8 bits.
    const std::uint32_t mask = count == 32 ? 0xFFFFFFFFU : (std::uint32_t{1} << count) - 1;
    if ((limbs_[i] & mask) != 0) {
      return true;
    }
  }
  return false;
}

int BigNumber::Compare(const BigNumber& a, const BigNumber& b) {
  if (a.limbs_.size() != b.limbs_.size()) {
    return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  }
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) {
      return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
  }
  return 0;
}

// No Trim is needed: with trimmed inputs the top limb of the sum cannot be zero.
BigNumber operator+(const BigNumber& a, const BigNumber& b) {
  BigNumber sum;
  const std::size_t n = std::max(a.limbs_.size(), b.limbs_.size());
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    carry += i < a.limbs_.size() ? a.limbs_[i] : 0U;
    carry += i < b.limbs_.size() ? b.limbs_[i] : 0U;
    sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
    carry >>= 32;
  }
  if (carry != 0) {
    sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  return sum;
}

// Requires a >= b, because a borrow left after the last limb is dropped. For 2^32 - 1, limb 0
// becomes 0xFFFFFFFF with a borrow, limb 1 becomes 0, and Trim removes it.
BigNumber operator-(const BigNumber& a, const BigNumber& b) {
  BigNumber difference;
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::int64_t v = static_cast<std::int64_t>(a.limbs_[i]) - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
    borrow = v < 0 ? 1 : 0;
    v += borrow << 32;
    difference.limbs_.push_back(static_cast<std::uint32_t>(v));
  }
  difference.Trim();
  return difference;
}

BigNumber operator*(const BigNumber& a, const BigNumber& b) {
  BigNumber product;
  if (a.IsZero() || b.IsZero()) {
    return product;
  }
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // < 2^64: (2^32 - 1)^2 + 2 (2^32 - 1).
      const std::uint64_t t = static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j] + carry;
      product.limbs_[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    // Earlier rows have not reached this limb, so the carry is stored, not added.
    product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  product.Trim();
  return product;
}

// A negative count shifts right. Shifting 1 by 35 gives one zero limb, then 8.
BigNumber BigNumber::ShiftedLeft(int bits) const {
  if (IsZero() || bits == 0) {
    return *this;
  }
  if (bits < 0) {
    return ShiftedRight(-bits);
  }
  BigNumber shifted;
  shifted.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
  const int rest = bits % 32;
  std::uint64_t carry = 0;
  for (const std::uint32_t limb : limbs_) {
    const std::uint64_t v = (static_cast<std::uint64_t>(limb) << rest) | carry;
    shifted.limbs_.push_back(static_cast<std::uint32_t>(v));
    carry = v >> 32;
  }
  if (carry != 0) {
    shifted.limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  return shifted;
}

// Bits shifted out are lost, so the result is rounded down; a shift past the top gives zero.
BigNumber BigNumber::ShiftedRight(int bits) const {
  if (bits <= 0) {
    return ShiftedLeft(-bits);
  }
  BigNumber shifted;
  const auto skip = static_cast<std::size_t>(bits / 32);
  const int rest = bits % 32;
  for (std::size_t i = skip; i < limbs_.size(); ++i) {
    std::uint64_t v = limbs_[i] >> rest;
    if (rest != 0 && i + 1 < limbs_.size()) {
      v |= (static_cast<std::uint64_t>(limbs_[i + 1]) << (32 - rest)) & 0xFFFFFFFFU;
    }
    shifted.limbs_.push_back(static_cast<std::uint32_t>(v));
  }
  shifted.Trim();
  return shifted;
}

BigNumber BigNumber::TimesSmall(std::uint64_t factor) const { return *this * BigNumber(factor); }

// Long division from the top, 16 bits at a time, so that a remainder below 2^47 still fits in 64
// bits after its shift. The divisor must not be zero, and the final remainder is discarded. For
// 2^32 / 3, the lower limb yields 0x5555 twice, giving 0x55555555.
BigNumber BigNumber::DividedBySmall(std::uint64_t divisor) const {
  BigNumber quotient;
  quotient.limbs_.assign(limbs_.size(), 0);
  std::uint64_t remainder = 0;  // < divisor < 2^47
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    std::uint64_t limbQuotient = 0;
    for (const int half : {16, 0}) {
      remainder = (remainder << 16) | ((limbs_[i] >> half) & 0xFFFFU);
      limbQuotient = (limbQuotient << 16) | (remainder / divisor);
      remainder %= divisor;
    }
    quotient.limbs_[i] = static_cast<std::uint32_t>(limbQuotient);
  }
  quotient.Trim();
  return quotient;
}

// Returns the remainder of this * 2^shift by the divisor, one quotient bit per doubling. The
// number must start below the divisor: then each doubled remainder is below twice the divisor and
// one subtraction is enough. For 3, shift 3 and divisor 5, the remainders are 1, 2, 4 and the bits
// 1, 0, 0: 24 = 4 * 5 + 4, and quotientModFour is 0.
BigNumber BigNumber::ScaledRemainder(int shift, const BigNumber& divisor, unsigned& quotientModFour) const {
  BigNumber remainder = *this;
  quotientModFour = 0;
  for (int i = 0; i < shift; ++i) {
    remainder = remainder.ShiftedLeft(1);
    unsigned bit = 0;
    if (!(remainder < divisor)) {
      remainder = remainder - divisor;
      bit = 1;
    }
    quotientModFour = (2 * quotientModFour + bit) & 3U;
  }
  return remainder;
}

}  // namespace kluven::real48_detail
