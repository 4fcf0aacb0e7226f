// ln, exp, arctan, sin and cos at their hardest-to-round arguments, the ones
// whose exact result is nearest a midpoint of two 40-bit values (found by
// tools/maths/worst_cases): the function and its accurate path alone give
// MPFR's 40-bit rounding, and the accurate path's rounding test decides every
// one of them. The fast path must decline wherever a rounding boundary lies
// within its error bound of its value (maths/unrounded.hpp): these results
// lie within 2^-30 of a 40-bit ulp of a midpoint, far inside every fast bound
// (2^-18 of that ulp or more), so the boundary is outside the bound only
// where the fast value's error comes that close to the bound itself; there
// the fast path may decide, and must be right. The test counts both kinds.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "maths_cases.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/unrounded.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;
namespace maths = kluven::real48_detail;

struct FunctionUnderTest {
  Function function;
  const char* name;
  double (*whole)(double);
  bool (*fast)(double, double&);
  bool (*accurate)(double, double&);
  maths::Unrounded (*fastUnrounded)(double);  // what the fast path's rounding test is given
  UnaryMpfr mpfr;
};

const FunctionUnderTest kFunctions[] = {
    {Function::kLn, "ln", maths::Ln, maths::LnFast, maths::LnAccurate, maths::LnFastUnrounded, mpfr_log},
    {Function::kExp, "exp", maths::Exp, maths::ExpFast, maths::ExpAccurate, maths::ExpFastUnrounded, mpfr_exp},
    {Function::kArctan, "arctan", maths::Arctan, maths::ArctanFast, maths::ArctanAccurate, maths::ArctanFastUnrounded,
     mpfr_atan},
    {Function::kSin, "sin", maths::Sin, maths::SinFast, maths::SinAccurate, maths::SinFastUnrounded, mpfr_sin},
    {Function::kCos, "cos", maths::Cos, maths::CosFast, maths::CosAccurate, maths::CosFastUnrounded, mpfr_cos},
};

void PrintTo(const FunctionUnderTest& f, std::ostream* os) { *os << f.name; }

class WorstCasesTest : public testing::TestWithParam<FunctionUnderTest> {};

// Whether a rounding boundary of the 40-bit values (a midpoint of two of
// them) lies strictly within y.err of y.hi + y.lo, by MPFR: the least
// midpoint above the interval's lower end is the least 41-bit value above it
// that is no 40-bit value (the two kinds alternate on the 41-bit grid, across
// binades too).
bool BoundaryWithinBound(const maths::Unrounded& y) {
  mpfr_t low;
  mpfr_t high;
  mpfr_t midpoint;
  mpfr_inits2(256, low, high, static_cast<mpfr_ptr>(nullptr));
  mpfr_init2(midpoint, 41);
  mpfr_set_d(low, y.hi, MPFR_RNDN);
  mpfr_add_d(low, low, y.lo, MPFR_RNDN);
  mpfr_add_d(high, low, y.err, MPFR_RNDN);
  mpfr_sub_d(low, low, y.err, MPFR_RNDN);
  if (mpfr_set(midpoint, low, MPFR_RNDU) == 0) {
    mpfr_nextabove(midpoint);
  }
  if (mpfr_min_prec(midpoint) <= 40) {
    mpfr_nextabove(midpoint);
  }
  const bool within = mpfr_less_p(midpoint, high) != 0;
  mpfr_clears(low, high, midpoint, static_cast<mpfr_ptr>(nullptr));
  return within;
}

TEST_P(WorstCasesTest, RoundCorrectlyAndTheFastPathDeclinesWithinItsBound) {
  const FunctionUnderTest& f = GetParam();
  int cases = 0;
  int mustDecline = 0;
  for (const WorstCase& c : WorstCases()) {
    if (c.function != f.function) {
      continue;
    }
    ++cases;
    SCOPED_TRACE(c.why);
    const Expected reference = ExpectUnary(f.mpfr, Real48::FromBytes(EncodeExactly(c.input)));
    ASSERT_EQ(reference.outcome, Outcome::kValue);
    ASSERT_EQ(Hex(reference.bytes), Hex(c.expected)) << "the table disagrees with MPFR";

    EXPECT_EQ(Hex(EncodeExactly(f.whole(c.input))), Hex(reference.bytes));
    double accurate = 0;
    EXPECT_TRUE(f.accurate(c.input, accurate)) << "accurate path left the rounding undecided";
    EXPECT_EQ(Hex(EncodeExactly(accurate)), Hex(reference.bytes));
    const bool boundaryWithin = ReachesEvaluation(f.function, c.input) && BoundaryWithinBound(f.fastUnrounded(c.input));
    mustDecline += boundaryWithin ? 1 : 0;
    double fast = 0;
    if (f.fast(c.input, fast)) {
      EXPECT_FALSE(boundaryWithin) << "fast path decided with a rounding boundary within its error bound";
      EXPECT_EQ(Hex(EncodeExactly(fast)), Hex(reference.bytes)) << "fast path decided wrongly";
    }
  }
  std::printf("%s: %d worst cases, %d with a rounding boundary within the fast bound\n", f.name, cases, mustDecline);
  EXPECT_GT(cases, 0) << "no worst cases listed for " << f.name;
  EXPECT_GT(mustDecline, 0) << "no worst case where the fast path has to decline";
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, WorstCasesTest, testing::ValuesIn(kFunctions),
                         [](const testing::TestParamInfo<FunctionUnderTest>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
