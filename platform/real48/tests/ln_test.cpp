// ln against MPFR at 40 bits: random arguments over the whole format, the
// kernel's range and next to 1; each path alone; edge values; the table.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "maths_cases.hpp"
#include "real48/maths/ln_table.hpp"
#include "real48/maths/maths.hpp"
#include "reference.hpp"

namespace {

using kluven::real48_detail::Ln;
using kluven::real48_detail::LnAccurate;
using kluven::real48_detail::LnFast;
using namespace real48_reference;

// ln x rounded to 40 bits by MPFR (x is a value of the format, so mpfr_set_d
// is exact; the results are far inside the exponent range).
double ReferenceLn(double x) {
  const FormatRange range;
  mpfr_t v;
  mpfr_init2(v, 40);
  mpfr_set_d(v, x, MPFR_RNDN);
  mpfr_log(v, v, MPFR_RNDN);
  const double result = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  return result;
}

struct Range {
  const char* name;
  std::function<double(RandomReals&)> draw;
  int cases;
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const Range& r, std::ostream* out) { *out << r.name; }

// next to 1 has only 2^21 arguments, and MPFR is slowest there.
const Range kRanges[] = {
    {"whole_format", [](RandomReals& random) { return Value(random.AnyPositive()); }, CaseCount()},
    {"kernel", [](RandomReals& random) { return Value(random.Uniform(1, 2501)); }, CaseCount()},
    {"near_one", [](RandomReals& random) { return NearOne(random, 0x1p20); }, CaseCount() / 4},
};

// Ln matches MPFR; the fast path alone is right whenever it decides, and
// decides nearly all; the accurate path alone (on every fourth case)
// decides every case, and matches.
class LnRandom : public testing::TestWithParam<Range> {};

TEST_P(LnRandom, BothPathsMatchMpfr) {
  RandomReals random(TestSeed());
  const int cases = GetParam().cases;
  int fastDecided = 0;
  int failures = 0;
  for (int n = 0; n < cases && failures < 10; ++n) {
    const double x = GetParam().draw(random);
    const double expected = ReferenceLn(x);
    const double got = Ln(x);
    if (Bits(got) != Bits(expected)) {
      ++failures;
      ADD_FAILURE() << "ln " << Show(x) << " = " << Show(got) << ", expected " << Show(expected);
    }
    double fast = 0;
    if (LnFast(x, fast)) {
      ++fastDecided;
      if (Bits(fast) != Bits(expected)) {
        ++failures;
        ADD_FAILURE() << "ln " << Show(x) << ": fast path " << Show(fast) << ", expected " << Show(expected);
      }
    }
    double accurate = 0;
    if (n % 4 == 0 && (!LnAccurate(x, accurate) || Bits(accurate) != Bits(expected))) {
      ++failures;
      ADD_FAILURE() << "ln " << Show(x) << ": accurate path " << Show(accurate) << ", expected " << Show(expected);
    }
  }
  const double share = static_cast<double>(fastDecided) / cases;
  std::printf("fast path decides %.6f of %d cases (%s)\n", share, cases, GetParam().name);
  EXPECT_GT(share, 0.999);
}

INSTANTIATE_TEST_SUITE_P(Ranges, LnRandom, testing::ValuesIn(kRanges),
                         [](const testing::TestParamInfo<Range>& param) { return param.param.name; });

struct EdgeCase {
  double input;
  const char* why;
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.why; }

const EdgeCase kEdges[] = {
    {1.0, "the exact case, ln 1 = 0"},
    {0x1p-128, "smallest value: k = -128"},
    {0x1.fffffffffep126, "largest value: k = 127, z just below 1"},
    {2.0, "power of two: r = 0, k ln2 alone"},
    {0.5, "power of two below 1"},
    {0x1p100, "large power of two"},
    {1 + 0x1p-39, "next value above 1"},
    {1 - 0x1p-40, "next value below 1"},
    {1 + 0x1p-20, "close above 1, r^2 term at bit 60"},
    {1 - 0x1p-9, "lowest z of the centre intervals"},
    {1 - 0x1p-9 - 0x1p-40, "just below the centre intervals"},
    {1 + 0x1p-8 - 0x1p-39, "highest z of the centre intervals"},
    {1 + 0x1p-8, "first interval above the centre"},
    {0.6875, "lowest z of the reduction"},
    {1.375 - 0x1p-39, "highest z of the reduction"},
    {1.375, "z wraps to 0.6875, k = 1"},
    {2501.0, "top of the kernel's range"},
    {0x1.5bf0a8b146p+1, "e rounded to 40 bits: ln next to 1"},
};

class LnEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(LnEdge, BothPathsMatchMpfr) {
  const double x = GetParam().input;
  ASSERT_EQ(Bits(x) & 0x1FFFU, 0U) << "the input must have 40 significant bits";
  const double expected = ReferenceLn(x);
  EXPECT_EQ(Bits(Ln(x)), Bits(expected)) << Show(x) << ": " << GetParam().why;
  double accurate = 0;
  EXPECT_TRUE(LnAccurate(x, accurate)) << GetParam().why;
  EXPECT_EQ(Bits(accurate), Bits(expected)) << Show(x) << ": " << GetParam().why;
  double fast = 0;
  if (LnFast(x, fast)) {
    EXPECT_EQ(Bits(fast), Bits(expected)) << Show(x) << ": " << GetParam().why;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, LnEdge, testing::ValuesIn(kEdges));

// Every table entry: c has 13 significant bits, hi lies on the 2^-45 grid,
// and hi + mid + lo is -ln c within 2^-150, as the error account assumes.
// ln2's three parts likewise.
bool OnGrid(double value, int quantumExponent) {
  const double scaled = value * std::ldexp(1.0, -quantumExponent);
  return scaled == std::trunc(scaled);
}

// |hi + mid + lo - ln(a)| / 2^-150, by MPFR at 400 bits.
double ResidueIn2ToMinus150(double hi, double mid, double lo, double a) {
  mpfr_t exact;
  mpfr_t sum;
  mpfr_inits2(400, exact, sum, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(exact, a, MPFR_RNDN);
  mpfr_log(exact, exact, MPFR_RNDN);
  mpfr_set_d(sum, hi, MPFR_RNDN);
  mpfr_add_d(sum, sum, mid, MPFR_RNDN);
  mpfr_add_d(sum, sum, lo, MPFR_RNDN);
  mpfr_sub(sum, sum, exact, MPFR_RNDN);
  mpfr_mul_2si(sum, sum, 150, MPFR_RNDN);
  const double residue = std::fabs(mpfr_get_d(sum, MPFR_RNDN));
  mpfr_clears(exact, sum, static_cast<mpfr_ptr>(nullptr));
  return residue;
}

TEST(LnTable, PartsAgreeWithMpfr) {
  using namespace kluven::real48_detail;
  for (std::size_t i = 0; i < std::size(kLnTable); ++i) {
    const double c = kLnInverse[i];
    const LnTableEntry& e = kLnTable[i];
    SCOPED_TRACE("interval " + std::to_string(i));
    EXPECT_TRUE(OnGrid(c, std::ilogb(c) - 12)) << "c has more than 13 significant bits";
    EXPECT_TRUE(OnGrid(e.hi, -45));
    EXPECT_LE(std::fabs(e.mid), 0x1p-46);
    EXPECT_LE(ResidueIn2ToMinus150(-e.hi, -e.mid, -e.lo, c), 1.0);
  }
  EXPECT_TRUE(OnGrid(kLn2Hi, -45));
  EXPECT_LE(ResidueIn2ToMinus150(kLn2Hi, kLn2Mid, kLn2Lo, 2.0), 1.0);
}

}  // namespace
