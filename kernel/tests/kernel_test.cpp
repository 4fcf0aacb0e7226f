#include "kernel/kernel.hpp"
#include "platform/real48/real48.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iterator>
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

TEST(IterateKernel, IsAnIterationOfRunKernelStepForStep) {
  recording::Log.clear();
  kluven::IterateKernel(Number(1));
  EXPECT_EQ(recording::Log, kOneIteration);
  for (const std::int32_t n : {1, 2500}) {
    kluven::Real48 a(1);
    for (std::int32_t i = 0; i < n; ++i) {
      a = kluven::IterateKernel(a);
    }
    EXPECT_EQ(a.Bytes(), kluven::RunKernel(n, kluven::Real48(1), kluven::Tangent).Bytes())
        << "n = " << n << ": bit for bit";
  }
  // Where double expressions may be evaluated in a wider format (x87), the
  // two loops may keep different intermediates wide, so only a host that
  // evaluates double as double promises the same bits.
  if constexpr (FLT_EVAL_METHOD == 0) {
    for (const std::int32_t n : {1, 2500}) {
      double a = 1;
      for (std::int32_t i = 0; i < n; ++i) {
        a = kluven::IterateKernel(a);
      }
      EXPECT_EQ(a, kluven::RunKernel(n, 1.0, kluven::Tangent)) << "n = " << n << ": bit for bit";
    }
  }
}

TEST(IterateKernel, HandsEachStepItsOperandsAndGoesOnFromTheResultTheObserverLeaves) {
  using kluven::KernelStep;
  struct Seen {
    KernelStep step;
    double result, x, y;
  };
  std::vector<Seen> seen;
  const double next = kluven::IterateKernel(1.0, [&seen](KernelStep step, double& result, double x, double y) {
    seen.push_back({step, result, x, y});
    if (step == KernelStep::Sqrt) {
      result = 3;  // the rest of the chain goes on from 3
    }
  });
  const KernelStep order[] = {KernelStep::Square, KernelStep::Sqrt,   KernelStep::Ln,
                              KernelStep::Exp,    KernelStep::Arctan, KernelStep::Cos,
                              KernelStep::Sin,    KernelStep::Divide, KernelStep::PlusOne};
  ASSERT_EQ(seen.size(), std::size(order));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].step, order[i]) << i;
  }
  EXPECT_EQ(seen[2].x, 3) << "ln of the result as the observer left it";
  EXPECT_EQ(seen[7].x, seen[6].result) << "the sine over";
  EXPECT_EQ(seen[7].y, seen[5].result) << "the cosine";
  EXPECT_EQ(seen[8].y, 1);
  EXPECT_NEAR(next, 4, 1e-14);
}
