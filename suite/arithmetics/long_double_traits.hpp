// long double in the host's functions, for the arithmetic it is where it is
// wider than double: extended (x87) or binary128 (aarch64, s390x).
#pragma once

#include "suite/arithmetics/host_real.hpp"

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kluven::suite {

struct LongDoubleTraits {
  using Real = HostReal<long double>;
  int Bits() const { return LDBL_MANT_DIG; }
  Real One() const { return Real(1); }
  std::string Text(Real a, int digits) const {
    char text[80];
    std::snprintf(text, sizeof text, "%.*Lg", digits, a.value);
    return text;
  }
  double Error(Real a, std::int32_t expected) const {
    return static_cast<double>(a.value - static_cast<long double>(expected));
  }
};

}  // namespace kluven::suite
