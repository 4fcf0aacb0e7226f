/*
 * Computes the arctangent in long double; no argument needs a report.
 */
#include "crt/math.hpp"

#include <cmath>

namespace kluven::crt {

long double atan(double x) { return std::atan(static_cast<long double>(x)); }

}  // namespace kluven::crt
