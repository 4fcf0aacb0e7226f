// The format's layout, the conversions and + - * / and comparisons, against
// MPFR at 40 bits.
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "real48/real48.hpp"
#include "real48/real48_detail.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;

Real48 FromBits(std::array<std::uint8_t, 6> b) { return Real48::FromBytes(b); }
Real48 Exactly(double value) { return Real48::FromBytes(EncodeExactly(value)); }

const Real48 kSmallest = FromBits({0x01, 0, 0, 0, 0, 0});                 // 2^-128
const Real48 kLargest = FromBits({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});   // (2 - 2^-39) * 2^126
const Real48 kOneAndUlp = FromBits({0x81, 0x01, 0, 0, 0, 0});             // 1 + 2^-39
const Real48 kBelowOne = FromBits({0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});  // 1 - 2^-40

TEST(Real48Layout, MatchesTheByteFormat) {
  struct Case {
    Real48 value;
    std::array<std::uint8_t, 6> bytes;
  };
  const Case cases[] = {
      {Real48(1), {0x81, 0, 0, 0, 0, 0}},
      {Real48(2), {0x82, 0, 0, 0, 0, 0}},
      {Real48(3) / Real48(-2), {0x81, 0, 0, 0, 0, 0xC0}},
      {Real48(-1), {0x81, 0, 0, 0, 0, 0x80}},
      {Real48(0), {0, 0, 0, 0, 0, 0}},
      {Real48(), {0, 0, 0, 0, 0, 0}},
      {Real48(10), {0x84, 0, 0, 0, 0, 0x20}},
      {Real48(2501), {0x8C, 0, 0, 0, 0x50, 0x1C}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(c.value.Bytes()), Hex(c.bytes));
  }
  static_assert(std::is_trivially_copyable_v<Real48>);
}

// The value is carried in another machine type; its six bytes must come back
// exactly as they went in, whatever the host's byte order.
TEST(Real48Layout, BytesComeBackAsTheyWentIn) {
  std::mt19937_64 engine(TestSeed());
  for (int i = 0; i < 100'000; ++i) {
    const std::uint64_t bits = engine();
    Real48::ByteArray b{};
    b[0] = static_cast<std::uint8_t>(1 + bits % 255);
    for (std::size_t k = 1; k < 6; ++k) {
      b[k] = static_cast<std::uint8_t>(bits >> (8 * (k + 1)));
    }
    ASSERT_EQ(Hex(Real48::FromBytes(b).Bytes()), Hex(b));
  }
}

TEST(Real48Layout, IntegersAndToDoubleAreExact) {
  const std::int32_t integers[] = {1,
                                   -1,
                                   7,
                                   255,
                                   65535,
                                   -65536,
                                   1'000'000'007,
                                   std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
  for (const std::int32_t n : integers) {
    EXPECT_EQ(Real48(n).ToDouble(), static_cast<double>(n)) << n;
    EXPECT_EQ(Hex(Real48(n).Bytes()), Hex(EncodeExactly(n))) << n;
  }
  RandomReals random(TestSeed());
  for (int i = 0; i < 100'000; ++i) {
    const Real48 x = random.AnyValue();
    ASSERT_EQ(x.ToDouble(), DecodeExactly(x.Bytes())) << Hex(x.Bytes());
  }
  EXPECT_EQ(kSmallest.ToDouble(), 0x1p-128);
  EXPECT_EQ(kLargest.ToDouble(), 0x1.fffffffffep126);
}

TEST(Real48Layout, AnyPatternWithExponentZeroReadsAsZero) {
  const Real48 odd = FromBits({0, 0x12, 0x34, 0, 0, 0x80});
  EXPECT_TRUE(odd == Real48());
  EXPECT_FALSE(odd < Real48());
  EXPECT_EQ(odd.ToDouble(), 0.0);
  EXPECT_EQ(Hex((odd + odd).Bytes()), Hex(Real48().Bytes()));
  EXPECT_EQ(Hex((odd * Real48(3)).Bytes()), Hex(Real48().Bytes()));
  EXPECT_EQ(Hex((Real48(3) + odd).Bytes()), Hex(Real48(3).Bytes()));
  EXPECT_EQ(Hex((Real48(3) - Real48(3)).Bytes()), Hex(Real48().Bytes()));
  EXPECT_EQ(Hex((-odd).Bytes()), Hex(Real48().Bytes()));
}

TEST(Real48Comparison, OrdersAsNumbers) {
  std::vector<Real48> ascending = {-kLargest, Real48(-2), Real48(-1), -kBelowOne, -kSmallest, Real48(),
                                   kSmallest, kBelowOne,  Real48(1),  kOneAndUlp, Real48(2),  kLargest};
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      const Real48 a = ascending[i];
      const Real48 b = ascending[j];
      EXPECT_EQ(a == b, i == j) << i << " " << j;
      EXPECT_EQ(a != b, i != j) << i << " " << j;
      EXPECT_EQ(a < b, i < j) << i << " " << j;
      EXPECT_EQ(a <= b, i <= j) << i << " " << j;
      EXPECT_EQ(a > b, i > j) << i << " " << j;
      EXPECT_EQ(a >= b, i >= j) << i << " " << j;
    }
  }
  RandomReals random(TestSeed());
  for (int i = 0; i < 100'000; ++i) {
    const Real48 a = random.AnyValue();
    const Real48 b = random.Coin() ? random.AnyValue() : random.NearExponent(a, 1);
    ASSERT_EQ(a < b, a.ToDouble() < b.ToDouble()) << Describe(a) << " " << Describe(b);
    ASSERT_EQ(a == b, a.ToDouble() == b.ToDouble()) << Describe(a) << " " << Describe(b);
  }
}

TEST(Real48FromDouble, RoundsToNearestEven) {
  struct Case {
    double value;
    double expected;  // 0 for a flush to zero
  };
  const Case cases[] = {
      {1.0, 1.0},
      {1 + 0x1p-40, 1.0},                    // tie, down to even
      {1 + 3 * 0x1p-40, 1 + 0x1p-38},        // tie, up to even
      {1 + 0x1p-40 + 0x1p-52, 1 + 0x1p-39},  // just above the tie
      {-(1 + 0x1p-40 + 0x1p-52), -(1 + 0x1p-39)},
      {0x1p-128, 0x1p-128},
      {0x1p-128 * (1 - 0x1p-42), 0x1p-128},  // rounds up to the smallest
      {0x1p-128 * (1 - 0x1p-41), 0x1p-128},  // tie below the smallest, up to the even 2^-128
      {0x1p-128 * (1 - 0x1p-40), 0.0},       // 40-bit value below the smallest
      {0x1p-129, 0.0},
      {0x1p-1074, 0.0},
      {-0.0, 0.0},
      {0x1.fffffffffep126, 0x1.fffffffffep126},
      {0x1.fffffffffe7ffp126, 0x1.fffffffffep126},  // below the tie at the top
      {1e38, 0x1.2ced32a16ap126},
      {0.1, 0x1.999999999ap-4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(Real48::FromDouble(c.value).Bytes()), Hex(EncodeExactly(c.expected))) << c.value;
  }
}

TEST(Real48FromDouble, AgreesWithMpfrOnRandomDoubles) {
  std::mt19937_64 engine(TestSeed());
  const FormatRange range;
  Mpfr40 r;
  int failures = 0;
  const int cases = CaseCount();
  for (int i = 0; i < cases; ++i) {
    // Exponents from below the smallest to beyond the largest.
    const std::uint64_t bits = engine();
    const std::uint64_t exponentField = 1023 - 135 + (bits >> 53) % 266;
    const double value = std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFFULL) | (exponentField << 52));
    mpfr_clear_flags();
    mpfr_set_d(r.get(), value, MPFR_RNDN);
    const Expected expected = Classify(r.get());
    if (expected.outcome == Outcome::kOverflow) {
      continue;
    }
    const Real48 ours = Real48::FromDouble(value);
    if (ours.Bytes() != expected.bytes && ++failures <= 10) {
      ADD_FAILURE() << value << ": " << Hex(ours.Bytes()) << ", MPFR " << Hex(expected.bytes);
    }
  }
  EXPECT_EQ(failures, 0);
}

using ExactPath = bool (*)(std::uint64_t, std::uint64_t, std::uint64_t&);

struct BinaryOperation {
  const char* name;
  std::function<Real48(Real48, Real48)> ours;
  BinaryMpfr mpfr;
  ExactPath exact;  // the integer path on its own, where there is one
  double (*fully)(double, double);  // the double result through the full rounding, without the plain test
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const BinaryOperation& op, std::ostream* out) { *out << op.name; }

namespace detail = kluven::real48_detail;

using detail::ExactlyAtMidpoint;
using detail::RoundArithmeticFully;
using detail::SumAtMidpoint;

const BinaryOperation kOperations[] = {
    // A sum at a midpoint is decided by its exact rounding error, inline;
    // the close exponents of the random operands make midpoints often.
    {"+", [](Real48 a, Real48 b) { return a + b; }, mpfr_add, nullptr,
     [](double a, double b) { return RoundArithmeticFully<SumAtMidpoint>(a + b, a, b); }},
    {"-", [](Real48 a, Real48 b) { return a - b; }, mpfr_sub, nullptr,
     [](double a, double b) { return RoundArithmeticFully<SumAtMidpoint>(a - b, a, -b); }},
    {"*", [](Real48 a, Real48 b) { return a * b; }, mpfr_mul, detail::MultiplyWordsExactly,
     [](double a, double b) {
       return RoundArithmeticFully<ExactlyAtMidpoint<detail::MultiplyWordsExactly>>(a * b, a, b);
     }},
    {"/", [](Real48 a, Real48 b) { return a / b; }, mpfr_div, detail::DivideWordsExactly,
     [](double a, double b) { return RoundArithmeticFully<ExactlyAtMidpoint<detail::DivideWordsExactly>>(a / b, a, b); }},
};

// Compares one result with MPFR's; the faulting cases are the death tests'.
bool MatchesReference(const BinaryOperation& op, Real48 a, Real48 b, int& failures) {
  const Expected expected = ExpectBinary(op.mpfr, a, b);
  if (expected.outcome != Outcome::kValue) {
    return false;
  }
  const Real48 ours = op.ours(a, b);
  if (ours.Bytes() != expected.bytes && ++failures <= 10) {
    ADD_FAILURE() << Describe(a) << " " << op.name << " " << Describe(b) << " = " << Describe(ours) << ", MPFR "
                  << Hex(expected.bytes);
  }
  return true;
}

// Operand pairs in turn: the whole range, close exponents (cancellation,
// carries, ties), the kernel's squares and sums, and its quotient sin / cos.
std::pair<Real48, Real48> RandomOperands(RandomReals& random, int i) {
  Real48 a;
  Real48 b;
  switch (i % 4) {
    case 0:  // the whole range
      a = random.AnyValue();
      b = random.AnyValue();
      break;
    case 1:  // close exponents: cancellation, carries, ties
      a = random.AnyValue();
      b = random.NearExponent(a, 42);
      break;
    case 2:  // the kernel's squares and sums
      a = random.Uniform(1, 2501);
      b = random.Coin() ? a : Real48(1);
      break;
    default:  // the kernel's quotient sin / cos
      a = random.Uniform(0.7, 1);
      b = random.Uniform(0.0003, 0.71);
      break;
  }
  return {a, b};
}

class Real48Arithmetic : public testing::TestWithParam<BinaryOperation> {};

TEST_P(Real48Arithmetic, AgreesWithMpfrOnRandomOperands) {
  const BinaryOperation& op = GetParam();
  const std::uint64_t seed = TestSeed();
  std::printf("seed %llu (KLUVEN_REAL48_SEED), %d cases\n", static_cast<unsigned long long>(seed), CaseCount());
  RandomReals random(seed);
  int failures = 0;
  for (int i = 0, checked = 0; checked < CaseCount(); ++i) {
    const auto [a, b] = RandomOperands(random, i);
    checked += MatchesReference(op, a, b, failures) ? 1 : 0;
  }
  EXPECT_EQ(failures, 0);
}

// The operations take the double result unless it is a 40-bit midpoint, so
// random operands reach the integer path rarely; here it runs on its own.
// The operations with an integer path (* and /).
class Real48ExactPath : public testing::TestWithParam<BinaryOperation> {};

TEST_P(Real48ExactPath, AgreesWithMpfr) {
  const BinaryOperation& op = GetParam();
  RandomReals random(TestSeed() + 1);
  int failures = 0;
  for (int i = 0, checked = 0; checked < CaseCount() / 4; ++i) {
    const auto [a, b] = RandomOperands(random, i);
    const Expected expected = ExpectBinary(op.mpfr, a, b);
    if (expected.outcome != Outcome::kValue) {
      continue;
    }
    ++checked;
    std::uint64_t w = 0;
    ASSERT_TRUE(op.exact(detail::WordOf(a), detail::WordOf(b), w));
    if (detail::RealOf(w).Bytes() != expected.bytes && ++failures <= 10) {
      ADD_FAILURE() << Describe(a) << " " << op.name << " " << Describe(b) << " = " << Describe(detail::RealOf(w))
                    << ", MPFR " << Hex(expected.bytes);
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Real48Sqrt, ExactPathAloneAgreesWithMpfr) {
  RandomReals random(TestSeed() + 1);
  int failures = 0;
  for (int i = 0; i < CaseCount() / 4; ++i) {
    const Real48 root = random.Uniform(1, 2501);
    const Real48 x = i % 2 == 0 ? random.AnyPositive() : root * root;
    const Expected expected = ExpectUnary(mpfr_sqrt, x);
    const Real48 ours = detail::RealOf(detail::SqrtWordExactly(detail::WordOf(x)));
    if (ours.Bytes() != expected.bytes && ++failures <= 10) {
      ADD_FAILURE() << "sqrt(" << Describe(x) << ") = " << Describe(ours) << ", MPFR " << Hex(expected.bytes);
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST_P(Real48Arithmetic, AgreesWithMpfrOnEdgeValues) {
  const Real48 edges[] = {Real48(),
                          kSmallest,
                          FromBits({0x01, 0x01, 0, 0, 0, 0}),
                          FromBits({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                          FromBits({0x41, 0, 0, 0, 0, 0}),           // 2^-64
                          FromBits({0x40, 0, 0, 0xF8, 0xFF, 0x7F}),  // 2^-64 (1 - 2^-21)
                          FromBits({0x41, 0, 0, 0x04, 0, 0}),        // 2^-64 (1 + 2^-21)
                          kBelowOne,
                          Real48(1),
                          kOneAndUlp,
                          Exactly(1.5),
                          Exactly(0x1p-40),
                          Exactly(3 * 0x1p-40),
                          Exactly(0x1p-41),
                          Real48(3),
                          Real48(2501),
                          Exactly(0x1p63),
                          FromBits({0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                          kLargest,
                          FromBits({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F})};
  const BinaryOperation& op = GetParam();
  int failures = 0;
  for (const Real48 a : edges) {
    for (const Real48 b : edges) {
      for (const Real48 sa : {a, -a}) {
        for (const Real48 sb : {b, -b}) {
          MatchesReference(op, sa, sb, failures);
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// The plain test of the arithmetic's rounding (IsPlainRounding) on any
// double y, against MPFR: it must pass exactly when y is no 40-bit midpoint and
// its rounding is a nonzero value of the format (no underflow, no overflow),
// and then RoundOffMidpoint(y) must be MPFR's rounding. Rows at the range's
// limits and at powers of two, where a rounding carries into the exponent,
// and random doubles over and around the range with their low bits near the
// midpoint pattern.
TEST(Real48PlainRounding, PassesExactlyWhereTheRoundingNeedsNoMoreAndIsMpfrs) {
  struct Row {
    const char* why;
    double y;
  };
  const Row rows[] = {
      {"a 40-bit value", 1 + 0x1p-39},
      {"just below a midpoint", 1 + 0x1p-40 - 0x1p-52},
      {"a midpoint", 1 + 0x1p-40},
      {"just above a midpoint", 1 + 0x1p-40 + 0x1p-52},
      {"rounds up to a power of two", 2 - 0x1p-52},
      {"the midpoint below a power of two", 2 - 0x1p-40},
      {"below a power of two, where the spacing halves", 1 - 0x1p-41 - 0x1p-53},
      {"the smallest", 0x1p-128},
      {"rounds up to the smallest", 0x1p-128 - 0x1p-180},
      {"the midpoint below the smallest", 0x1p-128 * (1 - 0x1p-41)},
      {"rounds to a 40-bit value below the smallest", 0x1p-128 * (1 - 0x1p-40)},
      {"a product's order below the range", 0x1.8p-250},
      {"a subnormal double", 0x1p-1074},
      {"the largest", 0x1.fffffffffep126},
      {"rounds down to the largest", 0x1.fffffffffe7ffp126},
      {"rounds up to 2^127", 0x1.fffffffffffffp126},
      {"the midpoint below 2^127", 0x1.ffffffffffp126},
      {"2^127", 0x1p127},
      {"a quotient's order beyond the range", 0x1.8p254},
      {"zero", 0.0},
  };
  const FormatRange range;
  Mpfr40 rounded;
  int failures = 0;
  auto check = [&](const char* why, double y) {
    // A midpoint: a normal y with 41 significant bits, not 40.
    int exponent = 0;
    const double significand = std::frexp(y, &exponent);
    const auto isInteger = [](double v) { return std::trunc(v) == v; };
    const bool midpoint = std::fabs(y) >= 0x1p-1022 && isInteger(std::ldexp(significand, 41)) &&
                          !isInteger(std::ldexp(significand, 40));
    mpfr_clear_flags();
    mpfr_set_d(rounded.get(), y, MPFR_RNDN);
    const Expected expected = Classify(rounded.get());
    const bool plain = !midpoint && y != 0 && expected.outcome == Outcome::kValue && expected.bytes[0] != 0;
    const double ours = detail::RoundOffMidpoint(y);
    if (detail::IsPlainRounding(y) != plain ||
        (plain && std::bit_cast<std::uint64_t>(ours) != std::bit_cast<std::uint64_t>(mpfr_get_d(rounded.get(), MPFR_RNDN)))) {
      if (++failures <= 10) {
        ADD_FAILURE() << why << ": " << std::hexfloat << y << " plain " << detail::IsPlainRounding(y) << ", expected "
                      << plain << "; rounded " << ours << ", MPFR " << mpfr_get_d(rounded.get(), MPFR_RNDN);
      }
    }
  };
  for (const Row& row : rows) {
    check(row.why, row.y);
    check(row.why, -row.y);
  }
  std::mt19937_64 engine(TestSeed());
  const std::uint64_t lowBits[] = {0x1000, 0x0FFF, 0x1001, 0x1FFF, 0x0000, 0x0001};
  for (int i = 0; i < CaseCount() / 10; ++i) {
    std::uint64_t bits = engine();
    const std::uint64_t exponentField = i % 8 == 0 ? bits >> 53 : 1023 - 140 + (bits >> 53) % 280;
    bits = (bits & 0x800FFFFFFFFFFFFFULL) | (exponentField % 0x7FF) << 52;
    if (i % 3 == 0) {
      bits = (bits & ~std::uint64_t{0x1FFF}) | lowBits[(bits >> 13) % std::size(lowBits)];
    }
    if (i % 5 == 0) {
      bits |= 0x000FFFFFFFFFE000ULL;  // a carry out of the fraction when it rounds up
    }
    check("random", std::bit_cast<double>(bits));
  }
  EXPECT_EQ(failures, 0);
}

// Operands whose result lies near 2^-128, 2^127 or a power of two, on either
// side (the random operands above reach the range's limits rarely): a and a
// second operand that takes the result to target * (1 + r 2^-37), |r| <= 1.
std::pair<Real48, Real48> OperandsNear(RandomReals& random, std::mt19937_64& engine, const std::string& op,
                                       int targetExponent) {
  const double target = std::ldexp(1.0, targetExponent);
  const double nudge = 1 + std::uniform_real_distribution<double>(-0x1p-37, 0x1p-37)(engine);
  const int half = targetExponent / 2;
  if (op == "*") {
    const Real48 a = random.Uniform(std::ldexp(1.0, half), std::ldexp(2.0, half));
    return {a, Real48::FromDouble(target * nudge / a.ToDouble())};
  }
  if (op == "/") {
    const Real48 b = random.Uniform(std::ldexp(1.0, -half), std::ldexp(2.0, -half));
    return {Real48::FromDouble(target * nudge * b.ToDouble()), b};
  }
  // a sum or difference: a within a factor of two below the target (above it
  // at the bottom of the range, where the other operand cancels).
  const Real48 a = targetExponent < -120 ? random.Uniform(2 * target, 4 * target) : random.Uniform(target / 2, target);
  const Real48 b = Real48::FromDouble(target * nudge - a.ToDouble());
  return op == "+" ? std::pair{a, b} : std::pair{a, -b};
}

// The operations against the full rounding (RoundArithmeticFully, as the
// operations rounded before the plain test), bit for bit on the carried
// double: fixed cases at the range's limits, then operands near 2^-128, 2^127
// and random powers of two, and the random operands of the MPFR test.
// Results that overflow are left to the death tests.
TEST_P(Real48Arithmetic, EqualsTheFullRoundingBitForBit) {
  const BinaryOperation& op = GetParam();
  struct Pair {
    const char* why;
    double a;
    double b;
  };
  // a * b lies in (2 - 2^-40, 2): a carry into the exponent.
  const double a = 0x1.a3cd87e672p+0;
  const double b = 0x1.383905dc1p+0;
  const Pair fixed[] = {
      {"a product that rounds up to the smallest", a * 0x1p-64, b * 0x1p-65},
      {"a product that rounds to half the smallest", a * 0x1p-65, b * 0x1p-65},
      {"a product that rounds up to a power of two", a, b},
      {"a product of zero and a negative value", 0, -b},
      {"a difference below the smallest", 0x1.0000000002p-128, 0x1p-128},
      {"a difference that is zero", a, a},
      {"a quotient at the smallest", 0x1p-128, 1},
      {"a quotient just below 2^127", 0x1.fffffffffep126, 1},
  };
  RandomReals random(TestSeed() + 2);
  std::mt19937_64 engine(TestSeed() + 3);
  int failures = 0;
  auto check = [&](const char* why, Real48 x, Real48 y) {
    const Expected expected = ExpectBinary(op.mpfr, x, y);
    if (expected.outcome != Outcome::kValue) {
      return;
    }
    const double ours = detail::ValueOf(op.ours(x, y));
    const double full = op.fully(detail::ValueOf(x), detail::ValueOf(y));
    if (std::bit_cast<std::uint64_t>(ours) != std::bit_cast<std::uint64_t>(full) && ++failures <= 10) {
      ADD_FAILURE() << why << ": " << Describe(x) << " " << op.name << " " << Describe(y) << " = " << std::hexfloat
                    << ours << ", fully rounded " << full;
    }
  };
  for (const Pair& p : fixed) {
    check(p.why, Exactly(p.a), Exactly(p.b));
  }
  const int targets[] = {-128, 127};
  for (int i = 0; i < CaseCount() / 10; ++i) {
    const int target = i % 3 < 2 ? targets[i % 3] : static_cast<int>(engine() % 250) - 125;
    const auto [x, y] = OperandsNear(random, engine, op.name, target);
    check("near a power of two", x, y);
    const auto [u, v] = RandomOperands(random, i);
    check("random", u, v);
  }
  EXPECT_EQ(failures, 0);
}

std::string OperationName(const testing::TestParamInfo<BinaryOperation>& param) {
  const std::string name = param.param.name;
  return name == "+" ? "Add" : name == "-" ? "Subtract" : name == "*" ? "Multiply" : "Divide";
}

INSTANTIATE_TEST_SUITE_P(Operations, Real48Arithmetic, testing::ValuesIn(kOperations), OperationName);
INSTANTIATE_TEST_SUITE_P(Operations, Real48ExactPath, testing::ValuesIn(std::begin(kOperations) + 2, std::end(kOperations)),
                         OperationName);

}  // namespace
