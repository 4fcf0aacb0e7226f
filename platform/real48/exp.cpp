// Exponential. Fast path: the host's exp of the exact argument (error below
// 1 ulp of double, test margin 2 ulps, see maths_rounding.hpp); the accurate
// path in binary128 when that cannot decide the rounding. Results that round
// below 2^-128 are zero; beyond the largest value, the overflow fault.
// Correctly rounded for every argument.
#include <cmath>
#include <cstdint>

#include "real48/maths_rounding.hpp"
#include "real48/real48.hpp"
#include "real48/run_error.hpp"

namespace kluven::real48_detail {

std::uint64_t ExpWord(std::uint64_t wx) {
  const double argument = DoubleFromWord(wx);
  // exp(89) > 2^128 overflows for certain; exp(-89.5) < 2^-129 is zero for
  // certain. In between, the rounded result decides.
  if (argument > 89.0) {
    ReportRunError(RunError::kFloatingPointOverflow, __builtin_return_address(0));
  }
  if (argument < -89.5) {
    return 0;
  }
  std::uint64_t w = 0;
  if (!RoundFunctionResult(MathsFunction::kExp, argument, std::exp(argument), w)) {
    ReportRunError(RunError::kFloatingPointOverflow, __builtin_return_address(0));
  }
  return w;
}

}  // namespace kluven::real48_detail
