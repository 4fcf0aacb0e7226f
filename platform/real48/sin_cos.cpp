// Sine and cosine. Fast path: the host's sin and cos of the exact argument
// (error below 1 ulp of double, test margin 2 ulps, see maths_rounding.hpp;
// glibc reduces every argument exactly, by Payne-Hanek for huge ones). The
// accurate path in binary128 when that cannot decide the rounding, whose
// reduction is exact as well. Correctly rounded for every argument up to the
// largest value.
#include <cmath>
#include <cstdint>

#include "real48/maths_rounding.hpp"
#include "real48/real48.hpp"

namespace kluven::real48_detail {

std::uint64_t SinWord(std::uint64_t wx) {
  const double argument = DoubleFromWord(wx);
  std::uint64_t w = 0;
  RoundFunctionResult(MathsFunction::kSin, argument, std::sin(argument), w);  // |result| <= 1
  return w;
}

std::uint64_t CosWord(std::uint64_t wx) {
  const double argument = DoubleFromWord(wx);
  std::uint64_t w = 0;
  RoundFunctionResult(MathsFunction::kCos, argument, std::cos(argument), w);  // |result| <= 1
  return w;
}

}  // namespace kluven::real48_detail
