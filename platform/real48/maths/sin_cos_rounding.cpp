// The rounding test of sin and cos when hi is itself a rounding boundary.
#include <bit>
#include <cmath>
#include <cstdint>

#include "real48/maths/rounding.hpp"
#include "real48/maths/sin_cos_core.hpp"

namespace kluven::real48_detail {

// RoundIfDecided leaves f undecided when hi lies on a rounding boundary, half
// a 40-bit ulp from a 40-bit value: then lo says on which side f is. hi moved
// by one ulp toward lo (exact) and lo by as much (one rounding: 2^-52 ulp(hi)
// more error) give the same value with hi off the boundary, for the test again.
bool RoundAcrossBoundary(double hi, double lo, double err, double& out) {
  const double step = std::bit_cast<double>(std::bit_cast<std::uint64_t>(hi) & kDoubleExponentMask) * 0x1p-52;
  const double away = std::fabs(hi - RoundToFortyBits(hi));
  if (lo == 0 || away != step * 0x1p12) {
    return false;
  }
  const double nudge = lo > 0 ? step : -step;
  return RoundIfDecided(hi + nudge, lo - nudge, err + step * 0x1p-52, out);
}

}  // namespace kluven::real48_detail
