// The order in which a run hands out its units.
#pragma once

#include <cstdint>
#include <optional>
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

// The units of a run, one at a time in the order to hand them out.
class UnitSource {
 public:
  // Every unit of the domain, made as they are asked for, not kept: the
  // binades by rotation first, then sin and cos by polynomials, then the
  // rest, each binade's whole slices in order, and the short last slices of
  // a kind after its whole ones.
  static UnitSource WholeDomain(int slice_bits);
  // The units of a list, in the order given.
  static UnitSource List(std::vector<Unit> units);

  std::optional<Unit> Next();
  std::uint64_t Size() const { return size_; }  // all it gives
  bool whole_domain() const { return wholeDomain_; }

 private:
  UnitSource() = default;
  bool wholeDomain_ = false;
  int sliceBits_ = 0;
  std::uint64_t size_ = 0;
  std::vector<Unit> list_;
  std::size_t at_ = 0;
  // The whole domain: binades of one kind in `binades_`, kind by kind.
  std::vector<std::vector<Binade>> kinds_;
  std::size_t kind_ = 0;
  std::size_t binade_ = 0;
  std::uint64_t slice_ = 0;
  bool shortOnes_ = false;  // the kind's short last slices
};

}  // namespace kluven::verify
