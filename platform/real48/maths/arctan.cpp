// SCAFFOLD: replaced by the project's own arctan; calls the host function meanwhile.
#include <cmath>

#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

bool ArctanFast(double x, double& out) { return RoundIfDecided(std::atan(x), 0.0, std::fabs(std::atan(x)) * 0x1p-51, out); }
bool ArctanAccurate(double x, double& out) {
  out = RoundToFortyBits(std::atan(x));
  return true;
}
double Arctan(double x) {
  double out = 0;
  if (!ArctanFast(x, out)) {
    ArctanAccurate(x, out);
  }
  return out;
}

}  // namespace kluven::real48_detail
