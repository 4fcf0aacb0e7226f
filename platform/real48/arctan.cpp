// Arc tangent. Fast path: the host's atan of the exact argument (error below
// 1 ulp of double, test margin 2 ulps, see maths_rounding.hpp); the accurate
// path in binary128 when that cannot decide the rounding. Correctly rounded
// for every argument.
#include <cmath>
#include <cstdint>

#include "real48/maths_rounding.hpp"
#include "real48/real48.hpp"

namespace kluven::real48_detail {

std::uint64_t ArctanWord(std::uint64_t wx) {
  const double argument = DoubleFromWord(wx);
  std::uint64_t w = 0;
  RoundFunctionResult(MathsFunction::kArctan, argument, std::atan(argument), w);  // |result| < 2
  return w;
}

}  // namespace kluven::real48_detail
