// --sample: random arguments of every function, each checked against MPFR
// alone; half drawn from the binades that need checking, half from the whole
// format (both signs where the function takes them, settled ranges included).
#pragma once

#include <cstdint>
#include <vector>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

struct SampleResult {
  Function fn;
  std::uint64_t checked = 0;
  std::vector<Mismatch> mismatches;
  double threadSeconds = 0;
};

std::vector<SampleResult> RunSample(std::uint64_t per_function, std::uint64_t seed, int threads,
                                    FunctionUnderTest under_test = {});

}  // namespace kluven::verify
