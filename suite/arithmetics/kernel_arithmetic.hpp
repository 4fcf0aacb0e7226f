// The kernel over any number type, given the type's traits:
//   Real                            the number type
//   int Bits() const                its significand precision
//   Real One() const                the start value
//   std::string Text(Real, digits)  the value to `digits` significant digits
//   double Error(Real a, expected)  a - expected, rounded once to double
#pragma once

#include "kernel/kernel.hpp"
#include "suite/arithmetics/arithmetic.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {

template <typename Traits>
class KernelArithmetic final : public Arithmetic {
 public:
  using Real = typename Traits::Real;

  KernelArithmetic(std::string name, Traits traits)
      : name_(std::move(name)), traits_(std::move(traits)), start_(traits_.One()), last_(start_) {}

  std::string Name() const override { return name_; }
  int PrecisionBits() const override { return traits_.Bits(); }

  void RunPass(std::int32_t iterations) override { last_ = RunKernel(iterations, start_, Tangent); }

  Accuracy LastAccuracy(std::int32_t iterations) const override {
    return AccuracyOf(traits_.Text(last_, DecimalDigitsFor(traits_.Bits())), traits_.Error(last_, iterations + 1),
                      iterations, traits_.Bits());
  }

  std::vector<double> ErrorTrajectory(std::int32_t iterations, std::size_t columns) const override {
    const auto count = std::min(static_cast<std::size_t>(iterations), columns);
    std::vector<double> largest(count, 0.0);
    Real a = start_;
    for (std::int32_t i = 1; i <= iterations; ++i) {
      a = RunKernel(1, a, Tangent);
      // In 64 bits: (i - 1) * count reaches 2^36 for the longest runs.
      const auto column = static_cast<std::size_t>(static_cast<std::uint64_t>(i - 1) * count /
                                                   static_cast<std::uint64_t>(iterations));
      largest[column] = std::max(largest[column], std::fabs(traits_.Error(a, i + 1)));
    }
    return largest;
  }

 private:
  std::string name_;
  Traits traits_;
  Real start_;  // a member, so that no pass can be folded into another
  Real last_;
};

}  // namespace kluven::suite
