// The exact tier's steps on their own, for the tests: one evaluation at a
// given precision with its error tally, and the precision-doubling loop from
// a chosen first precision (exact_tier.cpp; the tier itself starts at
// p = 128 with 200 bits of reserve, F = p + 200, and ordinary arguments never
// need a second round).
#pragma once

#include <cstdint>

#include "real48/maths/big_number.hpp"

namespace kluven::real48_detail {

enum class ExactFunction { kLn, kExp, kArctan, kSin, kCos };

// The function value as (-1)^negative magnitude 2^-g, within err units of
// 2^-g, evaluated with f fractional bits (x as for the tier, exactly a
// multiple of 2^-f).
struct ExactApproximation {
  BigNumber magnitude;
  bool negative = false;
  std::uint64_t err = 0;
  int g = 0;
};

ExactApproximation EvaluateExactly(ExactFunction function, double x, int f);

// The tier's decision on one approximation: the 40-bit rounding of
// (-1)^negative (magnitude +- err) 2^-g when every value in that interval
// rounds alike, false otherwise. The tests hand it chosen errors.
bool DecideRoundingOf(const ExactApproximation& a, double& out);

// The tier's result when its loop runs at F = p + reserve with p =
// firstPrecision, 2 firstPrecision, ..., and the number of evaluations.
struct ExactDecision {
  double value = 0;
  int rounds = 0;
};

ExactDecision DecideExactly(ExactFunction function, double x, int firstPrecision, int reserve);

}  // namespace kluven::real48_detail
