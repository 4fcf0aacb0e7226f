/*
 * Turns a command line into one verification run and an exit status. Main sets up the signal
 * thread and the MPI session, then Run fills a single Report from a stored ledger, a run of units
 * or a sample, and writes it out as a table, JSON and cases. Rank 0 alone prints and writes; in a
 * distributed run the other ranks only serve units and return a status. Two process-wide flags
 * join the signal thread to the run: one says a run is under way, the other carries the stop
 * request to the driver.
 */
#include "verify/verify_main.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "posix/replace_file.hpp"
#include "verify/check/build_identity.hpp"
#include "verify/options.hpp"
#include "verify/report/progress.hpp"
#include "verify/report/cases_file.hpp"
#include "verify/report/report.hpp"
#include "verify/run/driver.hpp"
#include "verify/run/mpi_session.hpp"
#include "verify/run/mpi_transport.hpp"
#include "verify/run/schedule.hpp"
#include "verify/run/thread_transport.hpp"

namespace kluven::verify {

namespace {

// The list itself, or @FILE's lines (blank lines and # comments left out).
bool UnitText(const std::string& argument, std::string& out, std::string& error) {
  if (argument.empty() || argument[0] != '@') {
    out = argument;
    return true;
  }
  std::ifstream file(argument.substr(1));
  if (!file) {
    error = "unit list '" + argument.substr(1) + "' cannot be read";
    return false;
  }
  std::string line;
  while (std::getline(file, line)) {
    // With no '#' in the line, find gives npos and substr keeps it whole. Cutting before trimming
    // also drops the blanks ahead of a comment: "a  # b" becomes "a".
    line = line.substr(0, line.find('#'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
      line.pop_back();
    }
    if (!line.empty()) {
      // Lines "a" and "b" become "a,b", so a file reaches ParseUnits in the same form as a list
      // typed on the command line.
      out += (out.empty() ? "" : ",") + line;
    }
  }
  if (out.empty()) {
    error = "unit list '" + argument.substr(1) + "' names no unit";
    return false;
  }
  return true;
}

std::atomic<bool> g_graceful{false};  // a run of units is under way
std::atomic<bool> g_stop_requested{false};

// SIGTERM (a scheduler's time limit) and SIGINT, waited for on a thread of
// their own, every other thread blocking them (MPI's and the workers' too,
// started after): during a run of units the first asks for a graceful stop
// (a worker rank only notes it and carries on until rank 0 releases it);
// otherwise, or a second time, the signal ends the process as it would.
void WatchStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // Blocked before the thread below is created, because a new thread inherits its creator's mask.
  // sigwait needs the signals blocked too, or their default action could end the process first.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int caught = 0;
      if (sigwait(&signals, &caught) != 0) {
        continue;
      }
      // While no run is under way the && skips the exchange, so the request flag stays false.
      // During a run exchange returns the old value: false for the first signal, which is
      // absorbed, and true for the second, which falls through to end the process.
      if (g_graceful && !g_stop_requested.exchange(true)) {
        continue;
      }
      // With the default action back and the signal unblocked in this thread, raise ends the
      // process by the signal itself, so a parent sees a death by signal rather than an exit
      // status.
      std::signal(caught, SIG_DFL);
      pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
      std::raise(caught);
    }
  }).detach();
}

// Progress on standard error (a line kept up to date on a terminal, JSON
// lines on request) and in the status file.
class ProgressOutput {
 public:
  // JSON lines take precedence over the terminal line, so the two never mix on standard error.
  explicit ProgressOutput(const Options& o)
      : terminal_(::isatty(STDERR_FILENO) == 1 && !o.progressJson), json_(o.progressJson), status_(o.status) {}
  bool Wanted() const { return terminal_ || json_ || !status_.empty(); }

  void Show(const Progress& p) {
    const std::string state = p.stopping ? "stopping" : "running";
    if (terminal_) {
      // The carriage return goes back to the start of the line and the escape clears to its end,
      // so a shorter line leaves no tail of a longer one.
      std::fprintf(stderr, "\rkluven_verify: %s\033[K", ProgressLine(p).c_str());
      shown_ = true;
    }
    if (json_) {
      std::fputs(ProgressJson(p, state).c_str(), stderr);
    }
    // Kept so that End can write the final state with the last figures shown.
    last_ = p;
    WriteStatus(state);
  }

  void End(const std::string& state) {
    if (shown_) {
      std::fputs("\n", stderr);
    }
    WriteStatus(state);
  }

 private:
  void WriteStatus(const std::string& state) {
    if (!status_.empty()) {
      posix::ReplaceFile(status_, ProgressJson(last_, state));
    }
  }
  bool terminal_;
  bool json_;
  std::string status_;
  bool shown_ = false;
  Progress last_;
};

int BadInput(const std::string& message) {
  std::fprintf(stderr, "kluven_verify: %s\n", message.c_str());
  return kStatusBadInput;
}

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
    // Flushing here makes a failed write to standard output show in the result instead of being
    // lost in the buffer.
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  }
  return posix::ReplaceFile(path, text);
}

// The report of the ledger alone.
int ReadReport(const Options& o, Report& report, std::vector<UnitResult>& results) {
  LedgerContents contents;
  std::string error;
  std::string note;
  if (!ReadLedger(o.ledger, contents, error, note)) {
    return BadInput(error);
  }
  if (!note.empty()) {
    std::fprintf(stderr, "kluven_verify: %s\n", note.c_str());
  }
  // The ledger's settings replace those Run took from the options, since its units were cut and
  // recorded under them.
  report.sliceBits = contents.settings.sliceBits;
  report.log2Threshold = contents.settings.log2Threshold;
  report.mismatchesKept = contents.settings.mismatchesKept;
  report.build = contents.settings.build;
  report.host = contents.settings.host;
  results = std::move(contents.units);
  SortByUnit(results);
  report.hasUnits = true;
  return kStatusClean;
}

// Whether every rank runs this build: rank 0 records all their results
// under its own. False on every rank, with a line from rank 0, when not.
bool SameBuildEverywhere(const MpiSession& mpi, const std::string& build) {
  const std::vector<std::string> builds = mpi.GatherOnRankZero(build);
  std::string message;
  for (std::size_t r = 1; r < builds.size() && message.empty(); ++r) {
    if (builds[r] != builds[0]) {
      message = "rank " + std::to_string(r) + " runs another build (" + builds[r] + ") than rank 0 (" + builds[0] +
                "): give every rank the same kluven_verify";
    }
  }
  // Rank 0's verdict decides for all: each rank reaches this call whatever its own message, so
  // they go on or give up together.
  if (mpi.FromRankZero(message.empty())) {
    return true;
  }
  if (mpi.rank() == 0) {
    BadInput(message);
  }
  return false;
}

// Rank 0's run of units (or the only process's); the other ranks serve it.
int RunWork(const Options& o, const MpiSession& mpi, Report& report, std::vector<UnitResult>& results) {
  const bool distributed = mpi.size() > 1;
  std::string error;
  std::vector<Unit> units;
  std::string text;
  // A list that yields no units counts as bad input. For the whole domain the mode test skips the
  // parsing, and units stays empty because RunWholeDomain is not given a list.
  if (o.mode == Options::Mode::kUnits &&
      (!UnitText(o.units, text, error) || (units = ParseUnits(text, o.sliceBits, error)).empty())) {
    return mpi.rank() == 0 ? BadInput(error) : kStatusBadInput;
  }
  RunSettings settings;
  settings.check.sliceBits = o.sliceBits;
  settings.check.mismatchesKept = o.mismatchesKept;
  settings.threads = report.threads;
  settings.ledgerPath = o.ledger;
  settings.build = report.build;
  settings.host = report.host;
  // Rechecking wins when both options are given; with neither, another build's ledger is refused.
  settings.otherBuild = o.recheck ? OtherBuild::kRecheck : o.mergeBuild ? OtherBuild::kMerge : OtherBuild::kRefuse;
  settings.unitDeadlineSeconds = o.unitDeadline;
  settings.graceSeconds = o.grace;
  if (distributed && !SameBuildEverywhere(mpi, report.build)) {
    return kStatusBadInput;
  }
  // Set on every rank before any work, so that from here a first signal no longer ends the
  // process. Only rank 0 passes the request on, through stopRequested below.
  g_graceful = true;
  if (mpi.rank() != 0) {
    ServeAsMpiWorker(settings.check, settings.threads);
    return kStatusClean;
  }
  settings.stopRequested = [] { return g_stop_requested.load(); };
  ProgressOutput progress(o);
  if (progress.Wanted()) {
    settings.progress = [&progress](const Progress& p) { progress.Show(p); };
  }
  std::unique_ptr<Transport> transport;
  try {
    // Starting a std::thread throws system_error when the system has no room for another; the
    // count can be set by option, so this is reported as bad input.
    transport = distributed ? MakeMpiTransport(settings.threads)
                            : std::make_unique<ThreadTransport>(settings.threads, settings.check);
  } catch (const std::system_error& e) {
    return BadInput("cannot start " + std::to_string(settings.threads) + " threads (" + e.code().message() +
                    "): give fewer with --threads");
  }
  RunOutcome outcome;
  const bool ok = o.mode == Options::Mode::kAll ? RunWholeDomain(settings, *transport, outcome, error)
                                                : RunUnits(units, settings, *transport, outcome, error);
  // The first that applies wins: a run both stopped and short of workers ends as "stopped", the
  // same order as in RunStatus.
  progress.End(!ok ? "failed" : outcome.stoppedEarly ? "stopped" : !outcome.lostWorkers.empty() ? "lost" : "done");
  if (!outcome.note.empty()) {
    std::fprintf(stderr, "kluven_verify: %s\n", outcome.note.c_str());
  }
  if (!ok) {
    std::fprintf(stderr, "kluven_verify: %s\n", error.c_str());
    return outcome.refused ? kStatusBadInput : kStatusNotWritten;
  }
  results = std::move(outcome.results);
  report.hasUnits = true;
  report.ran = true;
  report.stoppedEarly = outcome.stoppedEarly;
  report.unitsLeft = outcome.unitsLeft;
  report.reassigned = outcome.reassigned;
  report.duplicates = outcome.duplicates;
  for (int worker : outcome.lostWorkers) {
    // Workers are numbered through the ranks from rank 1, as rank 0 only hands out work. With 4
    // threads a rank, worker 9 is rank 9 / 4 + 1 = 3, thread 9 % 4 = 1.
    report.lost.push_back(!distributed ? "thread " + std::to_string(worker)
                          : settings.threads == 1
                              ? "rank " + std::to_string(worker + 1)
                              : "rank " + std::to_string(worker / settings.threads + 1) + " thread " +
                                    std::to_string(worker % settings.threads));
  }
  return kStatusClean;
}

// How a run that went through ends: mismatches first, then a stop, then
// lost workers.
int RunStatus(const Report& report) {
  // A stopped run usually has units left as well, so the stop is tested before them; otherwise it
  // would be taken for lost workers.
  if (MismatchCount(report) > 0) {
    return kStatusMismatches;
  }
  if (report.stoppedEarly) {
    return kStatusStopped;
  }
  if (!report.lost.empty() || report.unitsLeft > 0) {
    return kStatusLost;
  }
  return kStatusClean;
}

int Run(const Options& o, const MpiSession& mpi) {
  const bool distributed = mpi.size() > 1;
  Report report;
  report.sliceBits = o.sliceBits;
  report.withTimes = !o.withoutTimes;
  report.mismatchesKept = o.mismatchesKept;
  report.build = BuildIdentity();
  report.host = HostName();
  report.ranks = mpi.size();
  // Under mpirun one thread per rank unless told: ranks are often one a core.
  report.threads = o.threads > 0 ? o.threads : (distributed ? 1 : AllowedProcessors());
  // Rank 0 is left out of a distributed count: 5 ranks of 2 threads give (5 - 1) * 2 = 8 cores,
  // while a single process counts its own threads.
  report.cores = o.cores > 0 ? o.cores : (distributed ? mpi.size() - 1 : 1) * report.threads;

  std::vector<UnitResult> results;
  int status = kStatusClean;
  if (o.mode == Options::Mode::kReport) {
    status = mpi.rank() == 0 ? ReadReport(o, report, results) : kStatusClean;
  } else if (o.mode == Options::Mode::kUnits || o.mode == Options::Mode::kAll) {
    status = RunWork(o, mpi, report, results);
  } else if (o.mode == Options::Mode::kSample && mpi.rank() == 0) {
    report.sample = RunSample(o.sample, o.seed, report.threads);
  }
  // Past this point there is only rank 0 with results in hand; a run that failed prints no table
  // and writes no report.
  if (mpi.rank() != 0 || status != kStatusClean) {
    return status;
  }
  report.rows = Coverage(results);
  // This check is made by the running build, so a report read from a ledger goes without it.
  if (o.mode != Options::Mode::kReport) {
    report.settled = CheckSettledRanges();
  }
  // When the JSON goes to standard output the table is left out, so that the two don't run
  // together.
  if (o.json != "-") {
    std::fputs(TableText(report).c_str(), stdout);
    std::fflush(stdout);
  }
  if (!o.json.empty() && !WriteText(o.json, JsonText(report))) {
    std::fprintf(stderr, "kluven_verify: %s: cannot be written: %s\n", o.json.c_str(), std::strerror(errno));
    return kStatusNotWritten;
  }
  if (!o.cases.empty() && !WriteText(o.cases, CasesText(results, report.sliceBits, report.log2Threshold))) {
    std::fprintf(stderr, "kluven_verify: %s: cannot be written: %s\n", o.cases.c_str(), std::strerror(errno));
    return kStatusNotWritten;
  }
  // Reached only once the outputs are written: a failed write returns its own status above, even
  // if mismatches were found.
  const int run_status = RunStatus(report);
  if (!report.lost.empty()) {
    // A lost worker cannot be waited for: a rank would hold up MPI's end,
    // a thread the process's.
    std::fflush(stdout);
    // _Exit neither flushes the standard streams nor runs destructors, so whatever is still
    // buffered has to go out first.
    std::fflush(stderr);
    if (distributed) {
      mpi.Abort(run_status);
    }
    std::_Exit(run_status);
  }
  return run_status;
}

}  // namespace

// The signals are blocked before the MPI session starts, so that threads made by MPI inherit the
// mask. Options are parsed after it, because the rank decides who prints an error or the help.
int Main(int argc, char** argv) {
  WatchStopSignals();
  MpiSession mpi(argc, argv);
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    return mpi.rank() == 0 ? BadInput(error) : kStatusBadInput;
  }
  if (options.help) {
    if (mpi.rank() == 0) {
      std::fputs(HelpText().c_str(), stdout);
    }
    return kStatusClean;
  }
  return Run(options, mpi);
}

}  // namespace kluven::verify
