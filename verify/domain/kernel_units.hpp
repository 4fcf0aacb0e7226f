// The units that hold the arguments the benchmark kernel passes to each
// function in its 2500 iterations from A = 1 (ln of sqrt(A*A), exp of that,
// arctan of that, sin and cos of that), on the project's 48-bit real.
#pragma once

#include <vector>

#include "verify/domain/domain.hpp"

namespace kluven::verify {

// The unit of x, when x is in the domain of `fn`.
std::optional<Unit> UnitOf(Function fn, double x, int slice_bits);

// In the order the kernel meets them, each once; arguments in settled
// ranges (exp(0) in the first iteration) have none.
std::vector<Unit> KernelUnits(int slice_bits);

}  // namespace kluven::verify
