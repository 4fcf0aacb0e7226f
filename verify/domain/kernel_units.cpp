#include "verify/domain/kernel_units.hpp"

#include <cmath>
#include <set>

#include "real48/real48.hpp"

namespace kluven::verify {

std::optional<Unit> UnitOf(Function fn, double x, int slice_bits) {
  if (x == 0) {
    return std::nullopt;
  }
  const int exponent = std::ilogb(x);
  const auto m = static_cast<std::uint64_t>(std::ldexp(std::fabs(x), kFractionBits - exponent)) - kBinadeSize;
  const std::optional<Binade> binade = FindBinade(fn, x < 0 ? -1 : 1, exponent);
  if (!binade || m >= binade->m_end) {
    return std::nullopt;
  }
  return Unit{fn, binade->sign, exponent, m >> slice_bits};
}

std::vector<Unit> KernelUnits(int slice_bits) {
  constexpr int kIterations = 2500;
  std::vector<Unit> units;
  std::set<Unit> seen;
  auto add = [&](Function fn, Real48 x) {
    const std::optional<Unit> unit = UnitOf(fn, x.ToDouble(), slice_bits);
    if (unit && seen.insert(*unit).second) {
      units.push_back(*unit);
    }
  };
  Real48 a = 1;
  for (int i = 0; i < kIterations; ++i) {
    const Real48 r = sqrt(a * a);
    add(Function::kLn, r);
    const Real48 l = ln(r);
    add(Function::kExp, l);
    const Real48 e = exp(l);
    add(Function::kArctan, e);
    const Real48 t = arctan(e);
    add(Function::kSin, t);
    add(Function::kCos, t);
    a = sin(t) / cos(t) + Real48(1);
  }
  return units;
}

}  // namespace kluven::verify
