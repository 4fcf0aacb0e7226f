#include "kernel/kernel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace recording {

// A number type that logs every operation the kernel performs on it and
// otherwise behaves like double, so the order and count of steps are visible.
std::vector<std::string> Log;

struct Number {
  double value = 0;
  Number() = default;
  explicit Number(double v) : value(v) {}
};

Number operator*(Number a, Number b) { Log.push_back("mul"); return Number(a.value * b.value); }
Number operator/(Number a, Number b) { Log.push_back("div"); return Number(a.value / b.value); }
Number operator+(Number a, Number b) { Log.push_back("add"); return Number(a.value + b.value); }
Number sqrt(Number x) { Log.push_back("sqrt"); return Number(std::sqrt(x.value)); }
Number ln(Number x) { Log.push_back("ln"); return Number(std::log(x.value)); }
Number exp(Number x) { Log.push_back("exp"); return Number(std::exp(x.value)); }
Number arctan(Number x) { Log.push_back("arctan"); return Number(std::atan(x.value)); }
Number sin(Number x) { Log.push_back("sin"); return Number(std::sin(x.value)); }
Number cos(Number x) { Log.push_back("cos"); return Number(std::cos(x.value)); }

}  // namespace recording

namespace {

using recording::Number;

const std::vector<std::string> kOneIteration = {"mul", "sqrt", "ln",  "exp", "arctan",
                                                "cos", "sin",  "div", "add"};

TEST(RunKernel, PerformsTheChainInOrderExactlyNTimes) {
  for (const std::int32_t n : {1, 2, 2500}) {
    recording::Log.clear();
    const Number result = kluven::RunKernel(n, Number(1), kluven::Tangent);
    ASSERT_EQ(recording::Log.size(), kOneIteration.size() * static_cast<std::size_t>(n)) << "n = " << n;
    for (std::size_t i = 0; i < recording::Log.size(); ++i) {
      ASSERT_EQ(recording::Log[i], kOneIteration[i % kOneIteration.size()]) << "n = " << n << ", step " << i;
    }
    EXPECT_NEAR(result.value, n + 1, 1e-9 * n) << "n = " << n;
  }
}

TEST(RunKernel, FeedsEachIterationTheStoredResultOfThePrevious) {
  // A tangent that ignores its argument and gives 10: the next square must
  // then be of 11, the stored sum, not of anything computed before it.
  recording::Log.clear();
  const auto fixedTangent = [](Number) { return Number(10); };
  EXPECT_DOUBLE_EQ(kluven::RunKernel(1, Number(1), fixedTangent).value, 11);
  EXPECT_DOUBLE_EQ(kluven::RunKernel(3, Number(1), fixedTangent).value, 11);
}

TEST(RunKernel, OneIterationInDoubleIsTwoWithinRounding) {
  EXPECT_NEAR(kluven::RunKernel(1, 1.0, kluven::Tangent), 2.0, 4e-16);
}

TEST(Tangent, DividesSineByCosine) {
  EXPECT_NEAR(kluven::Tangent(std::atan(1.0)), 1.0, 1e-15);
  const double nearHalfPi = std::atan(2500.0);
  EXPECT_NEAR(kluven::Tangent(nearHalfPi), 2500.0, 1e-9);
  EXPECT_GT(kluven::Tangent(std::nextafter(std::acos(0.0), 0.0)), 1e15);
}

}  // namespace
