// sin(x) and cos(x) together, each correctly rounded to the 48-bit real: the
// fast paths of sin.cpp and cos.cpp on one reduction of |x|, each result
// decided by its own rounding test, and the separate accurate path and exact
// tier for a result that its test leaves. So each result is the one Sin and
// Cos give (both are the exact value's rounding).
#include <cmath>

#include "real48/maths/exact_tier.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/reduce_half_pi.hpp"
#include "real48/maths/sin_cos_core.hpp"

namespace kluven::real48_detail {

namespace {

// Below it sin x is x and cos x is 1 (sin.cpp, cos.cpp).
constexpr double kTiny = 0x1p-21;

}  // namespace

SineAndCosine SinCos(double x) {
  const double ax = std::fabs(x);
  if (ax < kTiny) {
    return {x, 1.0};
  }
  const ReducedArgument a = ReduceHalfPi(ax);
  double sine = 0;
  double cosine = 0;
  if (!FastSinOfReduced(a, 0, x < 0, sine)) {
    sine = DecideAfterFastPath<SinAccurate, SinExactly>(x);
  }
  if (!FastSinOfReduced(a, 1, false, cosine)) {
    cosine = DecideAfterFastPath<CosAccurate, CosExactly>(x);
  }
  return {sine, cosine};
}

}  // namespace kluven::real48_detail
