#include "crt/math.hpp"

#include <cmath>

namespace kluven::crt {
namespace {

// The result must fit the double it is rounded to: above ln(DBL_MAX) it
// overflows, below ln(2^-1074) it is below the smallest denormal.
constexpr double kLargestArgument = 709.782712893383996843;
constexpr double kSmallestArgument = -745.1332191019411;

}  // namespace

long double exp(double x) {
  if (std::isgreater(x, kLargestArgument)) {
    ReportMathError("exp", MathErrorKind::Overflow);
    return HUGE_VALL;
  }
  if (std::isless(x, kSmallestArgument)) {
    ReportMathError("exp", MathErrorKind::Underflow);
    return 0.0L;
  }
  return std::exp(static_cast<long double>(x));
}

}  // namespace kluven::crt
