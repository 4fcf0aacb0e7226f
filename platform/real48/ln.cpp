// Natural logarithm. Fast path: the host's log of the exact argument (error
// below 1 ulp of double, test margin 2 ulps, see maths_rounding.hpp); the
// accurate path in binary128 when that cannot decide the rounding. ln 1 = 0
// is exact. Correctly rounded for every positive argument.
#include <cmath>
#include <cstdint>

#include "real48/maths_rounding.hpp"
#include "real48/real48.hpp"
#include "real48/run_error.hpp"

namespace kluven::real48_detail {

std::uint64_t LnWord(std::uint64_t wx) {
  if (BiasedExponent(wx) == 0 || SignOf(wx)) {
    ReportRunError(RunError::kInvalidFloatingPointOperation, __builtin_return_address(0));
  }
  const double argument = DoubleFromWord(wx);
  std::uint64_t w = 0;
  RoundFunctionResult(MathsFunction::kLn, argument, std::log(argument), w);  // |ln x| < 89: no overflow
  return w;
}

}  // namespace kluven::real48_detail
