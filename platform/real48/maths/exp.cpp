// SCAFFOLD: replaced by the project's own exp; calls the host function meanwhile.
#include <cmath>

#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

bool ExpFast(double x, double& out) { return RoundIfDecided(std::exp(x), 0.0, std::fabs(std::exp(x)) * 0x1p-51, out); }
bool ExpAccurate(double x, double& out) {
  out = RoundToFortyBits(std::exp(x));
  return true;
}
double Exp(double x) {
  double out = 0;
  if (!ExpFast(x, out)) {
    ExpAccurate(x, out);
  }
  return out;
}

}  // namespace kluven::real48_detail
