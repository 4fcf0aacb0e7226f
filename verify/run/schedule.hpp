// The order in which a run hands out its units.
#pragma once

#include <cstdint>
#include <vector>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

// A unit's expected time, relative: its arguments times the time an argument
// takes by its function and method.
std::uint64_t ExpectedCost(const Unit& unit, int slice_bits);

// The units of `units` whose result `done` lacks, in the order to hand them
// out: costliest first, so that a run ends on short units and not with one
// worker busy on a long unit while the others wait; equal costs in the
// order given.
std::vector<Unit> Pending(const std::vector<Unit>& units, const std::vector<UnitResult>& done, int slice_bits);

void SortByUnit(std::vector<UnitResult>& results);

}  // namespace kluven::verify
