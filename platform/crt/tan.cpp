#include "crt/math.hpp"

#include <cmath>

namespace kluven::crt {
namespace {

// The x87 reduces tangent arguments only below 2^63; beyond it no digit of
// the reduced argument survives in a 64-bit significand.
constexpr double kTotalLossLimit = 9223372036854775808.0;

}  // namespace

long double tan(double x) {
  if (std::isgreaterequal(std::fabs(x), kTotalLossLimit)) {
    ReportMathError("tan", MathErrorKind::TotalLoss);
    return 0.0L;
  }
  return std::tan(static_cast<long double>(x));
}

}  // namespace kluven::crt
