// The reference against MPFR alone, argument by argument, on runs where the
// stepped polynomial is most easily wrong: results that change binade or sign
// (ln about 1, sin about pi), results at the format's ends (exp about its
// overflow and its flush to zero), both signs of the step, and long runs whose
// integer part carries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "verify/reference.hpp"

namespace {

using namespace kluven::verify;

struct RunCase {
  const char* name;
  Function fn;
  int sign;
  int exponent;
  std::uint64_t m_begin;
};

// pi/2 = 1 + m 2^-39 and pi = 2 (1 + m 2^-39) at m = 313798599201.x;
// 127 ln 2 = 64 (1 + m 2^-39) at m = 206413481954.x, 128 ln 2 at 212367570897.x.
constexpr RunCase kRuns[] = {
    {"ln just above 1", Function::kLn, 1, 0, 0},
    {"ln just below 1", Function::kLn, 1, -1, kBinadeSize - 3000},
    {"ln of the smallest values", Function::kLn, 1, -128, 123456789},
    {"ln of the largest values", Function::kLn, 1, 126, kBinadeSize - 3000},
    {"exp about its overflow", Function::kExp, 1, 6, 206413481954 - 1500},
    {"exp about its flush to zero", Function::kExp, -1, 6, 212367570897 - 1500},
    {"exp of negative arguments", Function::kExp, -1, -3, 99999999},
    {"exp of tiny arguments", Function::kExp, 1, -41, 0},
    {"arctan near its settled end", Function::kArctan, 1, 39, kBinadeSize - 3000},
    {"arctan of tiny arguments", Function::kArctan, 1, -21, 77777},
    {"sin through pi", Function::kSin, 1, 1, 313798599201 - 1500},
    {"cos through pi/2", Function::kCos, 1, 0, 313798599201 - 1500},
    {"sin about its maximum", Function::kSin, 1, 0, 313798599201 - 1500},
    {"sin of huge arguments, MPFR alone", Function::kSin, 1, 60, 5555555},
};

TEST(Reference, AgreesWithMpfrOnEveryArgumentOfHardRuns) {
  constexpr std::uint64_t kCount = 3000;
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.name);
    const Binade binade = *FindBinade(c.fn, c.sign, c.exponent);
    Reference reference(c.fn, c.sign, c.exponent, binade.method, 0x1p-30);
    std::vector<ReferenceValue> values(kCount);
    reference.Compute(c.m_begin, kCount, values.data());
    int differences = 0;
    for (std::uint64_t i = 0; i < kCount && differences < 5; ++i) {
      const double x = Argument(c.sign, c.exponent, c.m_begin + i);
      const ReferenceValue direct = MpfrReference(c.fn, x);
      const ReferenceValue& stepped = values[static_cast<std::size_t>(i)];
      if (stepped.want != direct.want) {
        ++differences;
        ADD_FAILURE() << std::hexfloat << "f(" << x << "): stepped " << stepped.want << ", MPFR " << direct.want;
      }
      // The stepped distance is within its bound (2^-32) of MPFR's.
      EXPECT_NEAR(stepped.distance, direct.distance, 0x1p-31) << std::hexfloat << x;
    }
  }
}

TEST(Reference, FollowsTheFormatAtItsEnds) {
  EXPECT_EQ(MpfrReference(Function::kExp, 89.0).want, HUGE_VAL);
  EXPECT_EQ(MpfrReference(Function::kExp, -89.0).want, 0.0);
  EXPECT_EQ(MpfrReference(Function::kLn, 1.0).want, 0.0);
}

}  // namespace
