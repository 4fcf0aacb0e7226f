// sin(x) and cos(x) together, each correctly rounded to the 48-bit real: the
// fast paths of sin.cpp and cos.cpp on one reduction of |x|, each polynomial
// evaluated once and its value decided by its own rounding test, and the
// separate accurate path and exact tier for a result that its test leaves.
// So each result is the one Sin and Cos give (both are the exact value's
// rounding).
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

// One result of the fused entry: `value` (a rounded sin|r| or cos r)
// negated when `negate`, or, when its test left it, the separate function's
// accurate path and exact tier.
template <bool (*Accurate)(double, double&), double (*Exactly)(double)>
[[gnu::always_inline]] inline double Oriented(double value, bool decided, bool negate, double x) {
  return decided ? NegatedIf(value, negate) : DecideAfterFastPath<Accurate, Exactly>(x);
}

[[gnu::always_inline]] inline SineAndCosine SinCosFused(const ReducedArgument& a, double x) {
  const RoundedSinAndCos y = FastSinAndCosOfReduced(a);
  // |x| = k pi/2 + r: sin|x| is sin r, cos r, -sin r, -cos r for k mod 4,
  // cos|x| the one after; sin x = -sin|x| for x < 0.
  const bool sineNegative = ((a.quadrant & 2U) != 0) != (x < 0);
  const bool cosineNegative = ((a.quadrant + 1) & 2U) != 0;
  if ((a.quadrant & 1U) != 0) {
    return {Oriented<SinAccurate, SinExactly>(y.cosine, y.cosineDecided, sineNegative, x),
            Oriented<CosAccurate, CosExactly>(y.sine, y.sineDecided, cosineNegative != y.rNegative, x)};
  }
  return {Oriented<SinAccurate, SinExactly>(y.sine, y.sineDecided, sineNegative != y.rNegative, x),
          Oriented<CosAccurate, CosExactly>(y.cosine, y.cosineDecided, cosineNegative, x)};
}

SineAndCosine SinCos(double x) {
  const double ax = std::fabs(x);
  if (ax < kTiny) {
    return {x, 1.0};
  }
  return SinCosFused(ReduceHalfPi(ax), x);
}

}  // namespace kluven::real48_detail
