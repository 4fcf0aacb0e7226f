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

// The units of `units` whose result `done` lacks.
std::vector<Unit> Pending(const std::vector<Unit>& units, const std::vector<UnitResult>& done);
void SortByUnit(std::vector<UnitResult>& results);

}  // namespace kluven::verify
