#include "verify/run/schedule.hpp"

#include <algorithm>
#include <set>

namespace kluven::verify {

std::uint64_t ExpectedCost(const Unit& unit, int slice_bits) {
  const ArgumentRange range = *RangeOf(unit, slice_bits);
  const Method method = FindBinade(unit.fn, unit.sign, unit.exponent)->method;
  // Nanoseconds an argument of the unit check on one core (verify_bench):
  // about 40 by rotation, 13 for sin and cos by polynomials, 8 to 9 for the rest.
  std::uint64_t per_argument = 9;
  if (method == Method::kRotation) {
    per_argument = 40;
  } else if (unit.fn == Function::kSin || unit.fn == Function::kCos) {
    per_argument = 13;
  }
  return per_argument * (range.m_end - range.m_begin);
}

std::vector<Unit> Pending(const std::vector<Unit>& units, const std::vector<UnitResult>& done, int slice_bits) {
  std::set<Unit> finished;
  for (const UnitResult& r : done) {
    finished.insert(r.unit);
  }
  std::vector<std::pair<std::uint64_t, Unit>> costed;
  std::set<Unit> taken;
  for (const Unit& u : units) {
    if (finished.count(u) == 0 && taken.insert(u).second) {
      costed.emplace_back(ExpectedCost(u, slice_bits), u);
    }
  }
  std::stable_sort(costed.begin(), costed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Unit> pending;
  pending.reserve(costed.size());
  for (const auto& [cost, u] : costed) {
    pending.push_back(u);
  }
  return pending;
}

void SortByUnit(std::vector<UnitResult>& results) {
  std::sort(results.begin(), results.end(), [](const UnitResult& a, const UnitResult& b) { return a.unit < b.unit; });
}

}  // namespace kluven::verify
