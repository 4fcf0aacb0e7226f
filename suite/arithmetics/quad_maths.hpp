// __float128 with libquadmath's functions, where the build has them and
// long double is not binary128 itself.
#pragma once

#include <quadmath.h>

namespace kluven::suite {

__extension__ using Quad = __float128;

struct QuadMaths {
  static Quad Sqrt(Quad x) { return sqrtq(x); }
  static Quad Log(Quad x) { return logq(x); }
  static Quad Exp(Quad x) { return expq(x); }
  static Quad Atan(Quad x) { return atanq(x); }
  static Quad Sin(Quad x) { return sinq(x); }
  static Quad Cos(Quad x) { return cosq(x); }
};

}  // namespace kluven::suite
