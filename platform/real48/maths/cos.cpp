// SCAFFOLD: replaced by the project's own cos; calls the host function meanwhile.
#include <cmath>

#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

bool CosFast(double x, double& out) { return RoundIfDecided(std::cos(x), 0.0, std::fabs(std::cos(x)) * 0x1p-51, out); }
bool CosAccurate(double x, double& out) {
  out = RoundToFortyBits(std::cos(x));
  return true;
}
double Cos(double x) {
  double out = 0;
  if (!CosFast(x, out)) {
    CosAccurate(x, out);
  }
  return out;
}

}  // namespace kluven::real48_detail
