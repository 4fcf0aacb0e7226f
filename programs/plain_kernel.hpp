// The double-precision program's loop, as it holds it: a 16-bit counter from 1
// while below `loopLimit`, the maths library's own tangent, extended
// intermediates.
//
// The square is formed in extended and rounded to double as the argument of
// sqrt; every function result is rounded to double when passed on, except the
// tangent, which stays extended until the sum u + 1.0 is rounded once, to
// double, when stored in A. Where long double is no wider than double these
// roundings are plain double operations.
#pragma once

#include "crt/math.hpp"

#include <cstdint>

namespace kluven {

inline double RunPlainKernel(std::int16_t loopLimit) {
  double A = 1.0;
  std::int16_t counter = 1;
  while (counter < loopLimit) {
    const double s = static_cast<double>(static_cast<long double>(A) * A);
    const double r = static_cast<double>(crt::sqrt(s));
    const double l = static_cast<double>(crt::log(r));
    const double e = static_cast<double>(crt::exp(l));
    const double t = static_cast<double>(crt::atan(e));
    const long double u = crt::tan(t);
    A = static_cast<double>(u + 1.0);
    ++counter;
  }
  return A;
}

}  // namespace kluven
