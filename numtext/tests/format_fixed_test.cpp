#include "numtext/format_fixed.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Every allocation of the test program is counted.
namespace {
std::size_t AllocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++AllocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
// GCC inlines these into the library's deallocations and then takes the
// malloc under the replaced new for a mismatch with them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using kluven::FormatFixed;
using kluven::LeadingDecimalDigits;
using kluven::Real48;

Real48 FromBytes(std::uint8_t exponent, std::uint64_t fraction, bool negative) {
  Real48::ByteArray bytes{exponent};
  for (std::size_t i = 1; i <= 5; ++i) {
    bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  bytes[5] = static_cast<std::uint8_t>((bytes[5] & 0x7FU) | (negative ? 0x80U : 0U));
  return Real48::FromBytes(bytes);
}

constexpr std::uint64_t kFullFraction = (1ULL << 39) - 1;
const Real48 kSmallest = FromBytes(1, 0, false);
const Real48 kLargest = FromBytes(255, kFullFraction, false);

struct TextCase {
  Real48 value;
  std::uint16_t width;
  std::uint16_t decimals;
  std::string expected;
};

std::string BytesText(Real48 x) {
  std::string text;
  for (const std::uint8_t b : x.Bytes()) {
    constexpr char kHex[] = "0123456789abcdef";
    text += kHex[b >> 4];
    text += kHex[b & 0xFU];
    text += ' ';
  }
  return text;
}

// The text as written: its blanks, then its characters.
std::string Text(const kluven::FixedText& t) { return std::string(t.Blanks(), ' ') + std::string(t.Characters()); }

void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    EXPECT_EQ(Text(FormatFixed(c.value, c.width, c.decimals)), c.expected)
        << "value " << c.value.ToDouble() << " (" << BytesText(c.value) << "), width " << c.width
        << ", decimals " << c.decimals;
  }
}

TEST(FormatFixed, WritesTheProgramsNumbers) {
  ExpectTexts({
      {Real48::FromDouble(0), 10, 6, "  0.000000"},
      {Real48::FromDouble(4.218765), 10, 6, "  4.218765"},
      {Real48::FromDouble(12.345678), 10, 6, " 12.345678"},
      {Real48::FromDouble(1234.56789), 10, 6, "1234.567890"},  // wider than the field, not cut
      {Real48::FromDouble(0.0078125), 10, 6, "  0.007813"},    // exactly half: up
      {Real48::FromDouble(0.0000004), 10, 6, "  0.000000"},
      {Real48::FromDouble(0.0000006), 10, 6, "  0.000001"},    // no digit kept, the first rounds up
      {Real48(1), 15, 14, "  1.00000000000"},       // 11 decimals, not 14
      {Real48::FromDouble(1.0000000012), 15, 14, "  1.00000000120"},
      {Real48::FromDouble(0.99999999996), 15, 14, "  0.99999999996"},
      {Real48::FromDouble(0.999999999996), 15, 14, "  1.00000000000"},  // carry into the integer part
      {Real48(2500), 15, 14, "2500.00000000000"},
      {Real48::FromDouble(19.99288), 10, 2, "     19.99"},
      {Real48::FromDouble(9.99644), 10, 2, "     10.00"},
      {Real48::FromDouble(-2.5), 10, 2, "     -2.50"},
      {Real48::FromDouble(4.218765), 0, 6, "4.218765"},
  });
}

TEST(FormatFixed, RoundsOnlyTheDigitsKept) {
  ExpectTexts({
      // Stored as 0.123456789014767...: the twelfth digit is cut to 4 before
      // rounding, so the eleventh stays.
      {Real48::FromDouble(0.12345678901475), 0, 11, "0.12345678901"},
      {Real48::FromDouble(2.5), 3, 0, "  3"},  // half up, not to even
      {Real48::FromDouble(0.6), 0, 0, "1"},
      {Real48::FromDouble(0.4), 0, 0, "0"},
      {Real48::FromDouble(123456789012345.0), 0, 2, "123456789010000.00"},  // 11 significant digits at most
      {Real48::FromDouble(99999999999.6), 0, 1, "100000000000.0"},
  });
}

TEST(FormatFixed, KeepsTheSignOfNegativeValuesThatPrintAsZero) {
  ExpectTexts({
      {Real48::FromDouble(-0.0000004), 10, 6, " -0.000000"},
      {Real48::FromDouble(-0.0000006), 10, 6, " -0.000001"},
      {Real48::FromDouble(-0.4), 0, 0, "-0"},
      {-kSmallest, 0, 11, "-0.00000000000"},
      // A zero exponent is zero whatever the sign bit says.
      {FromBytes(0, kFullFraction, true), 5, 2, " 0.00"},
  });
}

TEST(FormatFixed, CoversTheWholeRangeOfTheFormat) {
  const std::string largest = "17014118346" + std::string(28, '0');
  ExpectTexts({
      {kSmallest, 0, 11, "0.00000000000"},
      {kLargest, 0, 11, largest + ".00000000000"},
      {-kLargest, 0, 0, "-" + largest},
  });
  // The widest field and the most decimals the arguments can ask for.
  EXPECT_EQ(Text(FormatFixed(Real48(1), 65535, 65535)), std::string(65535 - 13, ' ') + "1.00000000000");
}

TEST(FormatFixed, IsAFewDozenBytesAndAllocatesNothing) {
  // The blanks are a count, whatever the width.
  EXPECT_LE(sizeof(kluven::FixedText), 64U);
  const std::size_t before = AllocationCount;
  const auto shortText = FormatFixed(Real48(-2500), 10, 2);
  const auto wideText = FormatFixed(kLargest, 60, 14);
  EXPECT_EQ(AllocationCount - before, 0U);
  EXPECT_EQ(shortText.Size() + wideText.Size(), 10U + 60U);
}

std::string DigitText(const kluven::DecimalDigits& d) {
  std::string text;
  for (const std::uint8_t digit : d.digits) {
    text += static_cast<char>('0' + digit);
  }
  return text;
}

TEST(LeadingDecimalDigits, CutsTheExtremesAndZero) {
  EXPECT_EQ(DigitText(LeadingDecimalDigits(kSmallest)), "293873587705");
  EXPECT_EQ(LeadingDecimalDigits(kSmallest).exponent, -39);
  EXPECT_EQ(DigitText(LeadingDecimalDigits(-kLargest)), "170141183460");
  EXPECT_EQ(LeadingDecimalDigits(-kLargest).exponent, 38);
  EXPECT_EQ(DigitText(LeadingDecimalDigits(Real48())), "000000000000");
  EXPECT_EQ(LeadingDecimalDigits(Real48()).exponent, 0);
}

// The independent reference: MPFR holds the stored value exactly and cuts it
// to 12 significant digits; the rest is integer arithmetic with GMP.

class MpfrValue {
 public:
  // The double holds every 48-bit real exactly.
  explicit MpfrValue(Real48 x) {
    mpfr_init2(value_, 53);
    mpfr_set_d(value_, std::fabs(x.ToDouble()), MPFR_RNDN);
  }
  ~MpfrValue() { mpfr_clear(value_); }
  MpfrValue(const MpfrValue&) = delete;
  MpfrValue& operator=(const MpfrValue&) = delete;

  // Twelve digits, cut; `exponent` is that of the first.
  std::string CutDigits(long& exponent) const {
    char buffer[16];
    mpfr_exp_t mpfrExponent = 0;
    mpfr_get_str(buffer, &mpfrExponent, 10, 12, value_, MPFR_RNDZ);
    exponent = mpfrExponent - 1;
    return buffer;
  }

 private:
  mpfr_t value_;
};

class Integer {
 public:
  Integer() { mpz_init(value_); }
  ~Integer() { mpz_clear(value_); }
  Integer(const Integer&) = delete;
  Integer& operator=(const Integer&) = delete;
  mpz_ptr get() { return value_; }
  std::string Text() const {
    std::vector<char> buffer(mpz_sizeinbase(value_, 10) + 2);
    return mpz_get_str(buffer.data(), 10, value_);
  }

 private:
  mpz_t value_;
};

void SetPowerOfTen(Integer& n, long exponent) { mpz_ui_pow_ui(n.get(), 10, static_cast<unsigned long>(exponent)); }

// The value cut to 12 digits, rounded half up at the last place shown, which
// is the d-th decimal or the 11th significant digit, whichever lies higher.
std::string ReferenceText(Real48 x, int width, int decimals) {
  const long d = std::min(decimals, 11);
  long e = 0;
  std::string digits(12, '0');
  if (!x.IsZero()) {
    digits = MpfrValue(x).CutDigits(e);
  }
  Integer cut;
  mpz_set_str(cut.get(), digits.c_str(), 10);  // |x| cut = cut * 10^(e - 11)
  const long lastPlace = std::max(-d, e - 10);
  Integer divisor;
  SetPowerOfTen(divisor, lastPlace - e + 11);
  Integer units;
  Integer remainder;
  mpz_tdiv_qr(units.get(), remainder.get(), cut.get(), divisor.get());
  mpz_mul_ui(remainder.get(), remainder.get(), 2);
  if (mpz_cmp(remainder.get(), divisor.get()) >= 0) {
    mpz_add_ui(units.get(), units.get(), 1);
  }
  // units * 10^lastPlace = whole + fraction * 10^-d
  Integer scale;
  SetPowerOfTen(scale, lastPlace + d);
  mpz_mul(units.get(), units.get(), scale.get());
  SetPowerOfTen(scale, d);
  Integer whole;
  Integer fraction;
  mpz_tdiv_qr(whole.get(), fraction.get(), units.get(), scale.get());

  std::string text = x.IsNegative() ? "-" : "";
  text += whole.Text();
  if (d > 0) {
    const std::string fractionDigits = fraction.Text();
    text += '.';
    text.append(static_cast<std::size_t>(d) - fractionDigits.size(), '0');
    text += fractionDigits;
  }
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

TEST(LeadingDecimalDigits, AgreeWithAnExactExpansionForEveryExponent) {
  std::mt19937_64 random(20261222);
  for (int exponent = 1; exponent <= 255; ++exponent) {
    std::vector<std::uint64_t> fractions = {0, kFullFraction};
    for (int i = 0; i < 64; ++i) {
      fractions.push_back(random() & kFullFraction);
    }
    for (const std::uint64_t fraction : fractions) {
      const Real48 x = FromBytes(static_cast<std::uint8_t>(exponent), fraction, (fraction & 1U) != 0);
      long expectedExponent = 0;
      const std::string expected = MpfrValue(x).CutDigits(expectedExponent);
      const kluven::DecimalDigits actual = LeadingDecimalDigits(x);
      ASSERT_EQ(DigitText(actual), expected) << "exponent byte " << exponent << ", fraction " << fraction;
      ASSERT_EQ(actual.exponent, expectedExponent) << "exponent byte " << exponent << ", fraction " << fraction;
    }
  }
}

TEST(FormatFixed, AgreesWithAnExactExpansionForRandomValues) {
  std::mt19937_64 random(4);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> readableExponent(129 - 45, 129 + 45);
  std::uniform_int_distribution<int> width(0, 24);
  std::uniform_int_distribution<int> decimals(0, 15);
  for (int i = 0; i < 50000; ++i) {
    // Half the values where some digits show, half anywhere in the format.
    const int exponent = i % 2 == 0 ? readableExponent(random) : byte(random);
    const Real48 x = FromBytes(static_cast<std::uint8_t>(exponent), random(), (random() & 1U) != 0);
    const int w = width(random);
    const int d = decimals(random);
    ASSERT_EQ(Text(FormatFixed(x, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(d))), ReferenceText(x, w, d))
        << "bytes " << BytesText(x) << ", width " << w << ", decimals " << d;
  }
}

}  // namespace
