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
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const BinaryOperation& op, std::ostream* out) { *out << op.name; }

namespace detail = kluven::real48_detail;

const BinaryOperation kOperations[] = {
    // A sum at a midpoint is decided by its exact rounding error, inline;
    // the close exponents of the random operands make midpoints often.
    {"+", [](Real48 a, Real48 b) { return a + b; }, mpfr_add, nullptr},
    {"-", [](Real48 a, Real48 b) { return a - b; }, mpfr_sub, nullptr},
    {"*", [](Real48 a, Real48 b) { return a * b; }, mpfr_mul, detail::MultiplyWordsExactly},
    {"/", [](Real48 a, Real48 b) { return a / b; }, mpfr_div, detail::DivideWordsExactly},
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

std::string OperationName(const testing::TestParamInfo<BinaryOperation>& param) {
  const std::string name = param.param.name;
  return name == "+" ? "Add" : name == "-" ? "Subtract" : name == "*" ? "Multiply" : "Divide";
}

INSTANTIATE_TEST_SUITE_P(Operations, Real48Arithmetic, testing::ValuesIn(kOperations), OperationName);
INSTANTIATE_TEST_SUITE_P(Operations, Real48ExactPath, testing::ValuesIn(std::begin(kOperations) + 2, std::end(kOperations)),
                         OperationName);

}  // namespace
