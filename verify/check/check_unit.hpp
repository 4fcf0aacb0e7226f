// One work unit checked: the project's result of every argument against the
// reference (reference.hpp), compared as values of the format.
#pragma once

#include <cstdint>
#include <vector>

#include "verify/domain/domain.hpp"

namespace kluven::verify {

// A function on the double that carries a value of the format.
using FunctionUnderTest = double (*)(double);
FunctionUnderTest ProjectFunction(Function fn);

struct Mismatch {
  double argument, got, want;
  friend bool operator==(const Mismatch&, const Mismatch&) = default;
};

struct HardCase {
  double argument;
  double log2Distance;   // log2 of d, in ulps of the result
  double result;         // the correctly rounded result
  friend bool operator==(const HardCase&, const HardCase&) = default;
};

struct UnitResult {
  Unit unit{};
  std::uint64_t checked = 0;
  std::uint64_t byMpfr = 0;           // arguments that MPFR decided alone
  std::uint64_t nanoseconds = 0;      // the unit's time on one core
  std::uint64_t mismatchCount = 0;    // all of them; the first few are kept
  std::vector<Mismatch> mismatches;   // in argument order: the first kept, then those at hard cases
  std::vector<HardCase> hardest;      // every d below the threshold, and the unit's smallest
};

inline constexpr std::uint32_t kDefaultMismatchesKept = 1000;

struct CheckSettings {
  int sliceBits = 28;
  int log2Threshold = -30;           // hardest cases: d below 2^this
  FunctionUnderTest underTest = {};  // the project's function when empty
  // Mismatches kept per unit (all are counted): a badly broken port would
  // otherwise fill memory and the ledger with them. Those at a hard case are
  // kept beyond it.
  std::uint32_t mismatchesKept = kDefaultMismatchesKept;
};

// The unit must be in the domain (RangeOf).
UnitResult CheckUnit(const Unit& unit, const CheckSettings& settings);

}  // namespace kluven::verify
