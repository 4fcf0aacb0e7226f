// A run of work units: one coordinator over either transport (threads of
// this process or MPI ranks) keeps the ledger, hands out the units not yet
// in it, costliest first, and gathers the results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "verify/ledger/ledger.hpp"
#include "verify/run/transport.hpp"

namespace kluven::verify {

struct RunSettings {
  CheckSettings check;
  int threads = 1;
  std::string ledger_path;  // empty: no ledger
  std::string build;        // the build's identity and the host, for the ledger
  std::string host;
  OtherBuild other_build = OtherBuild::kRefuse;
  LedgerWriter::SyncBound sync;
};

struct RunOutcome {
  std::vector<UnitResult> results;  // the ledger's earlier units and this run's, unit order
  std::uint64_t units_run = 0;      // by this run
  std::string note;                 // a torn record discarded, or a ledger started again
  bool refused = false;             // the ledger was refused (bad input), not a failed write
};

// Runs the units not yet in the ledger over `transport`; false with `error`
// (one line) when the ledger is refused or cannot be written, or a worker
// sent a result that does not decode.
bool RunUnits(const std::vector<Unit>& units, const RunSettings& settings, Transport& transport,
              RunOutcome& outcome, std::string& error);

// RunUnits on `settings.threads` threads of this process.
bool RunOnThreads(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                  std::string& error);

}  // namespace kluven::verify
