/*
 * Decides the order in which units are handed out, costliest first, so that long ones are not left
 * to the end of a run. A given list is filtered and sorted by estimated cost in Pending, then
 * wrapped by UnitSource::List. The whole domain is never listed: WholeDomain groups its binades by
 * kind, and Next makes each unit from a cursor when asked.
 */
#include "verify/run/schedule.hpp"

#include <algorithm>
#include <set>

namespace kluven::verify {

// The unit must lie in the domain, as both lookups are dereferenced unchecked. A rotation unit of
// 2^28 arguments gives 40 * 2^28, about 10.7 s in nanoseconds.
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
  return per_argument * (range.mEnd - range.mBegin);
}

std::vector<Unit> Pending(const std::vector<Unit>& units, const std::vector<UnitResult>& done, int slice_bits) {
  std::set<Unit> finished;
  for (const UnitResult& r : done) {
    finished.insert(r.unit);
  }
  std::vector<std::pair<std::uint64_t, Unit>> costed;
  std::set<Unit> taken;
  for (const Unit& u : units) {
    // The insert fails for a unit listed twice, so a duplicate is kept once.
    if (finished.count(u) == 0 && taken.insert(u).second) {
      costed.emplace_back(ExpectedCost(u, slice_bits), u);
    }
  }
  // Stable, so units of equal cost keep the order they were asked in.
  std::stable_sort(costed.begin(), costed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Unit> pending;
  pending.reserve(costed.size());
  for (const auto& [cost, u] : costed) {
    pending.push_back(u);
  }
  return pending;
}

namespace {

// The kinds of binade by the time an argument takes, costliest first (as
// ExpectedCost has them).
int KindOf(const Binade& b) {
  if (b.method == Method::kRotation) {
    return 0;
  }
  return b.fn == Function::kSin || b.fn == Function::kCos ? 1 : 2;
}

// With 28 slice bits, an mEnd of 5 * 2^27 leaves 2^27 over, so the last slice is short.
bool HasShortSlice(const Binade& b, int slice_bits) { return b.mEnd % (std::uint64_t{1} << slice_bits) != 0; }

}  // namespace

UnitSource UnitSource::WholeDomain(int slice_bits) {
  UnitSource source;
  source.wholeDomain_ = true;
  source.sliceBits_ = slice_bits;
  source.kinds_.resize(3);
  for (Function fn : kFunctions) {
    for (const Binade& b : Domain(fn)) {
      source.kinds_[static_cast<std::size_t>(KindOf(b))].push_back(b);
      source.size_ += SlicesOf(b, slice_bits);
    }
  }
  return source;
}

UnitSource UnitSource::List(std::vector<Unit> units) {
  UnitSource source;
  source.size_ = units.size();
  source.list_ = std::move(units);
  return source;
}

// Each kind is walked twice, whole slices first, then the short last ones. A binade of three
// slices with a short last one gives 0 and 1 in the first pass and 2 in the second.
std::optional<Unit> UnitSource::Next() {
  if (!wholeDomain_) {
    return at_ < list_.size() ? std::optional<Unit>(list_[at_++]) : std::nullopt;
  }
  while (kind_ < kinds_.size()) {
    const std::vector<Binade>& binades = kinds_[kind_];
    if (binade_ >= binades.size()) {
      binade_ = 0;
      slice_ = 0;
      // The kind advances only after its second pass.
      kind_ += shortOnes_ ? 1 : 0;
      shortOnes_ = !shortOnes_;
      continue;
    }
    const Binade& b = binades[binade_];
    const std::uint64_t slices = SlicesOf(b, sliceBits_);
    const std::uint64_t whole = HasShortSlice(b, sliceBits_) ? slices - 1 : slices;
    if (!shortOnes_ && slice_ < whole) {
      return Unit{b.fn, b.sign, b.exponent, slice_++};
    }
    ++binade_;
    slice_ = 0;
    if (shortOnes_ && whole < slices) {
      return Unit{b.fn, b.sign, b.exponent, whole};
    }
  }
  return std::nullopt;
}

void SortByUnit(std::vector<UnitResult>& results) {
  std::sort(results.begin(), results.end(), [](const UnitResult& a, const UnitResult& b) { return a.unit < b.unit; });
}

}  // namespace kluven::verify
