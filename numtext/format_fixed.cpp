#include "numtext/format_fixed.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kluven {
namespace {

constexpr int kDigitCount = 12;  // significant digits taken from the value
constexpr int kMaxKeptDigits = 11;
constexpr int kMaxDecimals = 11;

constexpr int kLimbDigits = 9;
constexpr std::uint32_t kLimbBase = 1'000'000'000;
// The largest integer formed is below 2^40 * 5^167, 129 decimal digits.
constexpr std::size_t kMaxLimbs = 15;
// Factors stay below 2^31 so that limb * factor + carry fits 64 bits.
constexpr std::uint32_t kMaxFactor = 1U << 31;

constexpr std::array<std::uint32_t, kLimbDigits + 1> kPowersOfTen = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// A non-negative integer in base 10^9, least significant limb first.
struct DecimalInteger {
  std::array<std::uint32_t, kMaxLimbs> limbs{};
  std::size_t size = 0;
};

// Puts `value` above the limbs n has.
void AppendLimbs(DecimalInteger& n, std::uint64_t value) {
  while (value != 0) {
    n.limbs[n.size++] = static_cast<std::uint32_t>(value % kLimbBase);
    value /= kLimbBase;
  }
}

void MultiplyBy(DecimalInteger& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n.size; ++i) {
    carry += std::uint64_t{n.limbs[i]} * factor;
    n.limbs[i] = static_cast<std::uint32_t>(carry % kLimbBase);
    carry /= kLimbBase;
  }
  AppendLimbs(n, carry);
}

// n *= base^exponent, in as few passes as the factor limit allows.
void MultiplyByPower(DecimalInteger& n, std::uint32_t base, int exponent) {
  while (exponent > 0) {
    std::uint32_t factor = 1;
    for (; exponent > 0 && factor <= kMaxFactor / base; --exponent) {
      factor *= base;
    }
    MultiplyBy(n, factor);
  }
}

int DigitCount(std::uint32_t value) {
  int count = 1;
  while (count < kLimbDigits && value >= kPowersOfTen[static_cast<std::size_t>(count)]) {
    ++count;
  }
  return count;
}

// The digits that survive rounding: digit i stands for 10^(exponent - i).
struct KeptDigits {
  std::array<std::uint8_t, kMaxKeptDigits> digits{};
  int count = 0;
  int exponent = 0;
};

KeptDigits KeepAndRound(const DecimalDigits& leading, int decimals) {
  KeptDigits kept;
  kept.exponent = leading.exponent;
  const int wanted = decimals + leading.exponent + 1;
  if (wanted < 0) {
    return kept;  // below the last decimal shown: prints as zero
  }
  kept.count = std::min(wanted, kMaxKeptDigits);
  std::copy_n(leading.digits.begin(), kept.count, kept.digits.begin());
  if (leading.digits[static_cast<std::size_t>(kept.count)] < 5) {
    return kept;
  }
  int i = kept.count - 1;
  for (; i >= 0 && kept.digits[static_cast<std::size_t>(i)] == 9; --i) {
    kept.digits[static_cast<std::size_t>(i)] = 0;
  }
  if (i >= 0) {
    ++kept.digits[static_cast<std::size_t>(i)];
    return kept;
  }
  // The carry ran out of the first digit, or no digit was kept and the first
  // one rounded up.
  kept.digits[0] = 1;
  kept.count = 1;
  ++kept.exponent;
  return kept;
}

char DigitAtPlace(const KeptDigits& kept, int place) {
  const int index = kept.exponent - place;
  if (index < 0 || index >= kept.count) {
    return '0';
  }
  return static_cast<char>('0' + kept.digits[static_cast<std::size_t>(index)]);
}

// Sign, at most 40 integer digits (39 below 1.7e38, one more after a carry),
// point, 11 decimals.
constexpr std::size_t kMaxTextLength = FixedText::kMaxCharacters;

}  // namespace

DecimalDigits LeadingDecimalDigits(Real48 x) {
  const Real48::ByteArray bytes = x.Bytes();
  DecimalDigits result;
  if (bytes[0] == 0) {
    return result;
  }
  std::uint64_t significand = 1ULL << 39 | std::uint64_t{bytes[5] & 0x7FU} << 32;
  for (std::size_t i = 1; i <= 4; ++i) {
    significand |= std::uint64_t{bytes[i]} << (8 * (i - 1));
  }
  // The bias 129 and the 39 fraction bits: |x| = significand * 2^binaryExponent,
  // which the integer n below holds as n * 10^decimalShift.
  const int binaryExponent = bytes[0] - 168;
  DecimalInteger n;
  AppendLimbs(n, significand);
  int decimalShift = 0;
  if (binaryExponent >= 0) {
    MultiplyByPower(n, 2, binaryExponent);
  } else {
    MultiplyByPower(n, 5, -binaryExponent);
    decimalShift = binaryExponent;
  }

  const std::uint32_t top = n.limbs[n.size - 1];
  const int topDigits = DigitCount(top);
  std::uint64_t leading = top;
  int taken = topDigits;
  for (int i = static_cast<int>(n.size) - 2; taken < kDigitCount; --i) {
    const int wanted = std::min(kLimbDigits, kDigitCount - taken);
    const std::uint32_t limb = i >= 0 ? n.limbs[static_cast<std::size_t>(i)] : 0;
    leading = leading * kPowersOfTen[static_cast<std::size_t>(wanted)] +
              limb / kPowersOfTen[static_cast<std::size_t>(kLimbDigits - wanted)];
    taken += wanted;
  }
  for (std::size_t i = kDigitCount; i-- > 0;) {
    result.digits[i] = static_cast<std::uint8_t>(leading % 10);
    leading /= 10;
  }
  result.exponent = kLimbDigits * (static_cast<int>(n.size) - 1) + topDigits - 1 + decimalShift;
  return result;
}

FixedText FormatFixed(Real48 x, std::uint16_t width, std::uint16_t decimals) {
  const int shownDecimals = std::min<int>(decimals, kMaxDecimals);
  const KeptDigits kept = KeepAndRound(LeadingDecimalDigits(x), shownDecimals);

  const Real48::ByteArray bytes = x.Bytes();
  // A zero exponent is the value zero, whatever the sign bit holds.
  const bool negative = bytes[0] != 0 && (bytes[5] & 0x80U) != 0;

  std::array<char, kMaxTextLength> text{};
  std::size_t length = 0;
  if (negative) {
    text[length++] = '-';
  }
  if (kept.exponent < 0) {
    text[length++] = '0';
  }
  for (int place = kept.exponent; place >= 0; --place) {
    text[length++] = DigitAtPlace(kept, place);
  }
  if (shownDecimals > 0) {
    text[length++] = '.';
    for (int place = -1; place >= -shownDecimals; --place) {
      text[length++] = DigitAtPlace(kept, place);
    }
  }

  const auto blanks = static_cast<std::uint16_t>(width > length ? width - length : 0);
  return FixedText(blanks, std::string_view(text.data(), length));
}

}  // namespace kluven
