// A run of work units: one coordinator over either transport (threads of
// this process or MPI ranks) keeps the ledger, hands out the units not yet
// in it, costliest first, and gathers the results.
//
// A unit held past its deadline is handed to the next worker that is ready
// as well; the first result recorded wins and a late one is dropped and
// counted. On a stop request (SIGTERM, SIGINT) no more units go out, the
// running ones may finish within the grace time and are recorded, and the
// run ends. A worker that holds a unit at the end is named as lost.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "verify/ledger/ledger.hpp"
#include "verify/run/transport.hpp"

namespace kluven::verify {

struct Progress {
  std::uint64_t unitsDone = 0;   // by this run
  std::uint64_t unitsTotal = 0;  // to do in this run
  std::uint64_t argumentsDone = 0;
  double seconds = 0;             // since the run began
  int workersBusy = 0;
  bool stopping = false;
};

struct RunSettings {
  using Clock = Transport::Clock;
  CheckSettings check;
  int threads = 1;
  std::string ledgerPath;   // empty: no ledger
  std::string build;        // the build's identity and the host, for the ledger
  std::string host;
  OtherBuild otherBuild = OtherBuild::kRefuse;
  LedgerWriter::SyncBound sync;
  // A unit's deadline: this many seconds, or when 0, twenty times what the
  // slowest unit so far would take for its cost, and at least a minute
  // (none before a first unit has finished).
  double unitDeadlineSeconds = 0;
  // For the running units after a stop request, and for the units still
  // held once nothing is left to hand out.
  double graceSeconds = 60;
  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  std::function<bool()> stopRequested = [] { return false; };
  // Called every `progressEvery` while the run goes, and at its end.
  std::function<void(const Progress&)> progress;
  std::chrono::milliseconds progressEvery{1000};
};

struct RunOutcome {
  std::vector<UnitResult> results;  // the ledger's earlier units and this run's, unit order
  std::uint64_t unitsRun = 0;       // by this run
  std::uint64_t unitsLeft = 0;      // asked for and not checked (a stop, or lost workers)
  std::uint64_t reassigned = 0;     // units handed out again past their deadline
  std::uint64_t duplicates = 0;     // late results of units already recorded, dropped
  std::vector<int> lostWorkers;     // held a unit at the end and never reported it
  bool stoppedEarly = false;        // a stop request ended the run
  std::string note;                 // a torn record discarded, or a ledger started again
  bool refused = false;             // the ledger was refused (bad input), not a failed write
};

// Runs the units not yet in the ledger over `transport`; false with `error`
// (one line) when the ledger is refused or cannot be written, or a worker
// sent a result that does not decode.
bool RunUnits(const std::vector<Unit>& units, const RunSettings& settings, Transport& transport,
              RunOutcome& outcome, std::string& error);

// RunUnits over every unit of the domain, made as they are handed out.
bool RunWholeDomain(const RunSettings& settings, Transport& transport, RunOutcome& outcome, std::string& error);

// RunUnits on `settings.threads` threads of this process.
bool RunOnThreads(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                  std::string& error);

}  // namespace kluven::verify
