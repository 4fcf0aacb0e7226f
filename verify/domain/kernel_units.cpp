/*
 * Runs the benchmark kernel from 1 with a callback on its steps, and turns the arguments it sees
 * into the units that hold them. UnitOf does the mapping; KernelUnits drops repeats and arguments
 * without a unit, and keeps the order of first meeting.
 */
#include "verify/domain/kernel_units.hpp"

#include <cmath>
#include <set>

#include "kernel/kernel.hpp"
#include "real48/real48.hpp"

namespace kluven::verify {

std::optional<Unit> UnitOf(Function fn, double x, int slice_bits) {
  if (x == 0) {
    return std::nullopt;
  }
  const int exponent = std::ilogb(x);
  // Scaling puts |x| in [2^kFractionBits, 2^(kFractionBits + 1)), so taking kBinadeSize off leaves
  // its place in the binade. With 39 fraction bits, 1.5 gives 2^38, which is slice 1024 at 28
  // slice bits.
  const auto m = static_cast<std::uint64_t>(std::ldexp(std::fabs(x), kFractionBits - exponent)) - kBinadeSize;
  const std::optional<Binade> binade = FindBinade(fn, x < 0 ? -1 : 1, exponent);
  if (!binade || m >= binade->mEnd) {
    return std::nullopt;
  }
  return Unit{fn, binade->sign, exponent, m >> slice_bits};
}

std::vector<Unit> KernelUnits(int slice_bits) {
  std::vector<Unit> units;
  std::set<Unit> seen;
  auto add = [&](Function fn, const Real48& x) {
    const std::optional<Unit> unit = UnitOf(fn, x.ToDouble(), slice_bits);
    if (unit && seen.insert(*unit).second) {
      units.push_back(*unit);
    }
  };
  const auto arguments = [&add](KernelStep step, const Real48& result, const Real48& x, const Real48&) {
    switch (step) {
      case KernelStep::Ln:
        add(Function::kLn, x);
        break;
      case KernelStep::Exp:
        add(Function::kExp, x);
        break;
      // Arctan's result is the argument of both sin and cos, so this step can yield three units.
      case KernelStep::Arctan:
        add(Function::kArctan, x);
        add(Function::kSin, result);
        add(Function::kCos, result);
        break;
      default:
        break;
    }
  };
  Real48 a = 1;
  for (std::int32_t i = 0; i < kKernelIterations; ++i) {
    a = IterateKernel(a, arguments);
  }
  return units;
}

}  // namespace kluven::verify
