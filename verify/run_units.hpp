// Runs work units on this machine's threads, or over MPI ranks, recording
// each finished unit in the ledger when one is given.
#pragma once

#include <string>
#include <vector>

#include "verify/check_unit.hpp"
#include "verify/ledger.hpp"

namespace kluven::verify {

struct RunSettings {
  CheckSettings check;
  int threads = 1;
  std::string ledger_path;  // empty: no ledger
};

struct RunOutcome {
  std::vector<UnitResult> results;  // the ledger's earlier units and this run's, unit order
  std::uint64_t units_run = 0;      // by this run
  std::string note;                 // a torn record discarded, when one was
  bool refused = false;             // the ledger was refused (bad input), not a failed write
};

// Runs the units not yet in the ledger; false with `error` (one line) when
// the ledger is refused or cannot be written.
bool RunOnThreads(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                  std::string& error);

// Under MPI with more than one rank: rank 0 opens the ledger and hands out
// units to the other ranks as they ask, and gathers their results; the other
// ranks return with an empty outcome. Built only with MPI.
bool RunOverMpi(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                std::string& error);

// A unit's expected time, relative: its arguments times the time an argument
// takes by its function and method.
std::uint64_t ExpectedCost(const Unit& unit, int slice_bits);

// The units of `units` whose result `done` lacks, in the order to hand them
// out: costliest first, so that a run ends on short units and not with one
// thread busy on a long unit while the others wait; equal costs in the
// order given.
std::vector<Unit> Pending(const std::vector<Unit>& units, const std::vector<UnitResult>& done, int slice_bits);
void SortByUnit(std::vector<UnitResult>& results);

}  // namespace kluven::verify
