/*
 * Screens out zero and negative arguments, then computes the natural logarithm in long double.
 */
#include "crt/math.hpp"

#include <cmath>
#include <limits>

namespace kluven::crt {

long double log(double x) {
  // Negative zero compares equal too, so it is reported as SING, not DOMAIN.
  if (x == 0) {
    ReportMathError("log", MathErrorKind::Sing);
    return -HUGE_VALL;
  }
  if (std::isless(x, 0.0)) {
    ReportMathError("log", MathErrorKind::Domain);
    return std::numeric_limits<long double>::quiet_NaN();
  }
  return std::log(static_cast<long double>(x));
}

}  // namespace kluven::crt
