// What the maths functions' tests share: the worst cases of rounding
// (worst_cases_data.inc, made by tools/maths/worst_cases/make_test_data.py),
// every exponent's closest approach to a multiple of pi/2, arguments next to 1,
// and how a value is shown in a failure.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "real48/real48.hpp"
#include "reference.hpp"

namespace real48_reference {

enum class Function { kLn, kExp, kArctan, kSin, kCos };

struct WorstCase {
  Function function;
  double input;
  Real48::ByteArray expected;  // the table's correctly rounded result
  const char* why;
};

// The arguments that reach f's evaluation, where its paths' unrounded values
// (maths/unrounded.hpp) are defined: not the special cases decided first.
inline bool ReachesEvaluation(Function f, double x) {
  switch (f) {
    case Function::kLn:
      return x > 0 && x != 1;
    case Function::kExp:
      return std::fabs(x) > 0x1p-41 && x >= -90 && x <= 89;
    case Function::kArctan:
      return std::fabs(x) >= 0x1p-21 && std::fabs(x) < 0x1p40;
    case Function::kSin:
    case Function::kCos:
      return std::fabs(x) >= 0x1p-21;
  }
  return false;
}

// The table, made once for the test program (maths_cases.cpp).
std::span<const WorstCase> WorstCases();

// Every exponent's closest approach to a multiple of pi/2
// (tools/maths/closest_to_half_pi_multiple.py): x = q 2^exponent, where the
// reduced argument is smallest and the reductions' absolute errors weigh most.
struct Approach {
  int exponent;
  std::uint64_t q;
};

std::span<const Approach> ClosestApproaches();

inline double ApproachArgument(const Approach& a) { return std::ldexp(static_cast<double>(a.q), a.exponent); }

inline double Value(Real48 x) { return DecodeExactly(x.Bytes()); }

inline std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

inline std::string Show(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (%.17g)", x, x);
  return text;
}

// 1 + j 2^-39 or 1 - j 2^-40 for j in [1, steps]: logarithms next to 0.
inline double NearOne(RandomReals& random, double steps) {
  const double j = 1 + std::trunc(Value(random.Uniform(0, steps)));
  return random.Coin() ? 1 + j * 0x1p-39 : 1 - j * 0x1p-40;
}

}  // namespace real48_reference
