/*
 * Reports negative arguments and computes the rest in long double; negative zero is not less than
 * zero and passes through.
 */
#include "crt/math.hpp"

#include <cmath>
#include <limits>

namespace kluven::crt {

long double sqrt(double x) {
  if (std::isless(x, 0.0)) {
    ReportMathError("sqrt", MathErrorKind::Domain);
    return std::numeric_limits<long double>::quiet_NaN();
  }
  return std::sqrt(static_cast<long double>(x));
}

}  // namespace kluven::crt
