// The fast path of sin and cos from 2^20 up: Payne-Hanek on 136 bits of 2/pi
// (reduce_half_pi.hpp, relative error 2^-102 |r.hi| and absolute 2^-93), then
// the polynomials and the rounding test of sin_cos_core.hpp.
#include <cstdint>

#include "real48/maths/reduce_half_pi.hpp"
#include "real48/maths/sin_cos_core.hpp"

namespace kluven::real48_detail {

bool FastSinOfHugeShifted(double ax, std::uint32_t shift, bool negative, double& out) {
  return FastSinOfReduced(ReduceHalfPiLarge(ax), shift, negative, out);
}

}  // namespace kluven::real48_detail
