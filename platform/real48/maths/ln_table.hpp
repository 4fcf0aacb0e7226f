// The logarithm's table and polynomial coefficients (made by tools/maths/ln.py;
// the reduction they serve is described in maths/ln.cpp).
#pragma once

#include "real48/maths/double_double.hpp"

namespace kluven::real48_detail {

// -ln c of one interval in three parts.
struct LnTableEntry {
  double hi;   // a multiple of 2^-45, |hi| < 0.38
  double mid;  // |mid| <= 2^-46
  double lo;   // |lo| <= 2^-100; |-ln c - hi - mid - lo| <= 2^-154
};

#include "real48/maths/ln_data.inc"

}  // namespace kluven::real48_detail
