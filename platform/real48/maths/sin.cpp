// SCAFFOLD: replaced by the project's own sin; calls the host function meanwhile.
#include <cmath>

#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

bool SinFast(double x, double& out) { return RoundIfDecided(std::sin(x), 0.0, std::fabs(std::sin(x)) * 0x1p-51, out); }
bool SinAccurate(double x, double& out) {
  out = RoundToFortyBits(std::sin(x));
  return true;
}
double Sin(double x) {
  double out = 0;
  if (!SinFast(x, out)) {
    SinAccurate(x, out);
  }
  return out;
}

}  // namespace kluven::real48_detail
