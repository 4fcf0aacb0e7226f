// SCAFFOLD: replaced by the project's own ln; calls the host function meanwhile.
#include <cmath>

#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

bool LnFast(double x, double& out) { return RoundIfDecided(std::log(x), 0.0, std::fabs(std::log(x)) * 0x1p-51, out); }
bool LnAccurate(double x, double& out) {
  out = RoundToFortyBits(std::log(x));
  return true;
}
double Ln(double x) {
  double out = 0;
  if (!LnFast(x, out)) {
    LnAccurate(x, out);
  }
  return out;
}

}  // namespace kluven::real48_detail
