// Units over MPI ranks: rank 0 keeps the ledger and hands out one unit at a
// time to whichever rank asks; a rank asks again with the result of its last
// unit, as an encoded ledger record (ledger.hpp), so rank 0 writes exactly the
// bytes a threaded run would.
#include <mpi.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "verify/mpi_session.hpp"
#include "verify/run_units.hpp"

namespace kluven::verify {

namespace {

constexpr int kTagResult = 1;  // a record, or nothing for the first request
constexpr int kTagWork = 2;    // four 64-bit integers: function, sign, exponent, slice
constexpr int kTagStop = 3;

void SendWork(const Unit& unit, int to) {
  const std::int64_t fields[4] = {static_cast<std::int64_t>(unit.fn), unit.sign, unit.exponent,
                                  static_cast<std::int64_t>(unit.slice)};
  MPI_Send(fields, 4, MPI_INT64_T, to, kTagWork, MPI_COMM_WORLD);
}

// The next message from a rank. Polled every millisecond rather than with
// MPI_Probe, which OpenMPI waits in by spinning: rank 0 would take a core
// from the ranks that work, for messages that come every few seconds.
MPI_Status AwaitResult() {
  MPI_Status status;
  for (int arrived = 0;;) {
    MPI_Iprobe(MPI_ANY_SOURCE, kTagResult, MPI_COMM_WORLD, &arrived, &status);
    if (arrived != 0) {
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool Coordinate(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                std::string& error, int workers) {
  LedgerWriter ledger;
  LedgerContents contents;
  const bool with_ledger = !settings.ledger_path.empty();
  bool ok = !with_ledger || ledger.Open(settings.ledger_path,
                                        {settings.check.slice_bits, settings.check.log2_threshold}, contents,
                                        error, outcome.note);
  outcome.refused = !ok;
  outcome.results = std::move(contents.units);
  const std::vector<Unit> pending = ok ? Pending(units, outcome.results, settings.check.slice_bits) : std::vector<Unit>{};
  std::size_t next = 0;
  int running = workers;
  std::vector<std::uint8_t> bytes;
  while (running > 0) {
    const MPI_Status status = AwaitResult();
    int count = 0;
    MPI_Get_count(&status, MPI_BYTE, &count);
    bytes.resize(static_cast<std::size_t>(count));
    MPI_Recv(bytes.data(), count, MPI_BYTE, status.MPI_SOURCE, kTagResult, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (count > 0) {
      UnitResult result;
      if (bytes.size() < 12 || !DecodePayload(bytes.data() + 4, bytes.size() - 12, result)) {
        error = "a rank sent a result that does not decode";
        ok = false;
      } else if (ok && with_ledger && !ledger.AppendBytes(bytes, true, error)) {
        ok = false;
      } else if (ok) {
        outcome.results.push_back(std::move(result));
        ++outcome.units_run;
      }
    }
    if (ok && next < pending.size()) {
      SendWork(pending[next++], status.MPI_SOURCE);
    } else {
      MPI_Send(nullptr, 0, MPI_BYTE, status.MPI_SOURCE, kTagStop, MPI_COMM_WORLD);
      --running;
    }
  }
  SortByUnit(outcome.results);
  return ok;
}

void Work(const RunSettings& settings) {
  std::vector<std::uint8_t> record;
  for (;;) {
    MPI_Send(record.data(), static_cast<int>(record.size()), MPI_BYTE, 0, kTagResult, MPI_COMM_WORLD);
    MPI_Status status;
    MPI_Probe(0, MPI_ANY_TAG, MPI_COMM_WORLD, &status);
    if (status.MPI_TAG == kTagStop) {
      MPI_Recv(nullptr, 0, MPI_BYTE, 0, kTagStop, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
      return;
    }
    std::int64_t fields[4];
    MPI_Recv(fields, 4, MPI_INT64_T, 0, kTagWork, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    const Unit unit{static_cast<Function>(fields[0]), static_cast<int>(fields[1]), static_cast<int>(fields[2]),
                    static_cast<std::uint64_t>(fields[3])};
    record = EncodeRecord(CheckUnit(unit, settings.check));
  }
}

}  // namespace

bool RunOverMpi(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                std::string& error) {
  int rank = 0;
  int size = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  if (rank != 0) {
    Work(settings);
    return true;
  }
  return Coordinate(units, settings, outcome, error, size - 1);
}

namespace {

// Whether a launcher started this process as one rank of a job: mpirun and
// the process managers it speaks to (PMIx, PMI) put these in the
// environment of every rank, and MPI needs them to join the job. Should a
// launcher set none, each process runs alone, and the ledger's lock lets
// only one of them write.
bool StartedByLauncher() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"}) {
    if (std::getenv(name) != nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace

MpiSession::MpiSession(int& argc, char**& argv) {
  if (!StartedByLauncher()) {
    return;
  }
  MPI_Init(&argc, &argv);
  started_ = true;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiSession::~MpiSession() {
  if (started_) {
    MPI_Finalize();
  }
}

void MpiSession::Abort(int status) const {
  if (started_) {
    MPI_Abort(MPI_COMM_WORLD, status);
  }
  std::exit(status);
}

bool BuiltWithMpi() { return true; }

}  // namespace kluven::verify
