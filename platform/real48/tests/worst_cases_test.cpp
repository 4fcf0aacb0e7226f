// ln, exp, arctan, sin and cos at their hardest-to-round arguments, the ones
// whose exact result is nearest a midpoint of two 40-bit values (found by
// tools/maths/worst_cases): the function and its accurate path alone give
// MPFR's 40-bit rounding, the accurate path's rounding test decides every one
// of them, and the fast path, when it claims a result, claims the right one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "real48/maths/maths.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;
namespace maths = kluven::real48_detail;

enum class Function { kLn, kExp, kArctan, kSin, kCos };

struct WorstCase {
  Function function;
  double input;
  Real48::ByteArray expected;  // the table's correctly rounded result
  const char* why;
};

constexpr WorstCase kWorstCases[] = {
#include "worst_cases_data.inc"
};

struct FunctionUnderTest {
  Function function;
  const char* name;
  double (*whole)(double);
  bool (*fast)(double, double&);
  bool (*accurate)(double, double&);
  UnaryMpfr mpfr;
};

const FunctionUnderTest kFunctions[] = {
    {Function::kLn, "ln", maths::Ln, maths::LnFast, maths::LnAccurate, mpfr_log},
    {Function::kExp, "exp", maths::Exp, maths::ExpFast, maths::ExpAccurate, mpfr_exp},
    {Function::kArctan, "arctan", maths::Arctan, maths::ArctanFast, maths::ArctanAccurate, mpfr_atan},
    {Function::kSin, "sin", maths::Sin, maths::SinFast, maths::SinAccurate, mpfr_sin},
    {Function::kCos, "cos", maths::Cos, maths::CosFast, maths::CosAccurate, mpfr_cos},
};

void PrintTo(const FunctionUnderTest& f, std::ostream* os) { *os << f.name; }

class WorstCasesTest : public testing::TestWithParam<FunctionUnderTest> {};

TEST_P(WorstCasesTest, RoundCorrectlyAndTheAccurateTestDecides) {
  const FunctionUnderTest& f = GetParam();
  int cases = 0;
  for (const WorstCase& c : kWorstCases) {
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
    double fast = 0;
    if (f.fast(c.input, fast)) {
      EXPECT_EQ(Hex(EncodeExactly(fast)), Hex(reference.bytes)) << "fast path decided wrongly";
    }
  }
  EXPECT_GT(cases, 0) << "no worst cases listed for " << f.name;
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, WorstCasesTest, testing::ValuesIn(kFunctions),
                         [](const testing::TestParamInfo<FunctionUnderTest>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
