#include "verify/verify_main.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "posix/replace_file.hpp"
#include "verify/check/build_identity.hpp"
#include "verify/options.hpp"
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
    line = line.substr(0, line.find('#'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
      line.pop_back();
    }
    if (!line.empty()) {
      out += (out.empty() ? "" : ",") + line;
    }
  }
  if (out.empty()) {
    error = "unit list '" + argument.substr(1) + "' names no unit";
    return false;
  }
  return true;
}

int BadInput(const std::string& message) {
  std::fprintf(stderr, "kluven_verify: %s\n", message.c_str());
  return kStatusBadInput;
}

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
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
  report.slice_bits = contents.settings.slice_bits;
  report.log2_threshold = contents.settings.log2_threshold;
  report.mismatches_kept = contents.settings.mismatches_kept;
  report.build = contents.settings.build;
  report.host = contents.settings.host;
  results = std::move(contents.units);
  SortByUnit(results);
  report.has_units = true;
  return kStatusClean;
}

// Rank 0's run of units (or the only process's); the other ranks serve it.
int RunWork(const Options& o, const MpiSession& mpi, Report& report, std::vector<UnitResult>& results) {
  const bool distributed = mpi.size() > 1;
  std::string error;
  std::vector<Unit> units;
  if (o.mode == Options::Mode::kAll) {
    units = AllUnits(o.slice_bits);
  } else {
    std::string text;
    if (!UnitText(o.units, text, error) || (units = ParseUnits(text, o.slice_bits, error)).empty()) {
      return mpi.rank() == 0 ? BadInput(error) : kStatusBadInput;
    }
  }
  RunSettings settings;
  settings.check.slice_bits = o.slice_bits;
  settings.check.mismatches_kept = o.mismatches_kept;
  settings.threads = report.threads;
  settings.ledger_path = o.ledger;
  settings.build = report.build;
  settings.host = report.host;
  settings.other_build = o.recheck ? OtherBuild::kRecheck : OtherBuild::kRefuse;
  if (mpi.rank() != 0) {
    ServeAsMpiWorker(settings.check);
    return kStatusClean;
  }
  const std::unique_ptr<Transport> transport =
      distributed ? MakeMpiTransport() : std::make_unique<ThreadTransport>(settings.threads, settings.check);
  RunOutcome outcome;
  const bool ok = RunUnits(units, settings, *transport, outcome, error);
  if (!outcome.note.empty()) {
    std::fprintf(stderr, "kluven_verify: %s\n", outcome.note.c_str());
  }
  if (!ok) {
    std::fprintf(stderr, "kluven_verify: %s\n", error.c_str());
    return outcome.refused ? kStatusBadInput : kStatusNotWritten;
  }
  results = std::move(outcome.results);
  report.has_units = true;
  return kStatusClean;
}

int Run(const Options& o, const MpiSession& mpi) {
  const bool distributed = mpi.size() > 1;
  Report report;
  report.slice_bits = o.slice_bits;
  report.with_times = !o.without_times;
  report.mismatches_kept = o.mismatches_kept;
  report.build = BuildIdentity();
  report.host = HostName();
  report.ranks = mpi.size();
  report.threads = o.threads > 0 ? o.threads : AllowedProcessors();
  report.cores = o.cores > 0 ? o.cores : (distributed ? mpi.size() - 1 : report.threads);

  std::vector<UnitResult> results;
  int status = kStatusClean;
  if (o.mode == Options::Mode::kReport) {
    status = mpi.rank() == 0 ? ReadReport(o, report, results) : kStatusClean;
  } else if (o.mode == Options::Mode::kUnits || o.mode == Options::Mode::kAll) {
    status = RunWork(o, mpi, report, results);
  } else if (o.mode == Options::Mode::kSample && mpi.rank() == 0) {
    report.sample = RunSample(o.sample, o.seed, report.threads);
  }
  if (mpi.rank() != 0 || status != kStatusClean) {
    return status;
  }
  report.rows = Coverage(results);
  if (o.mode != Options::Mode::kReport) {
    report.settled = CheckSettledRanges();
  }
  if (o.json != "-") {
    std::fputs(TableText(report).c_str(), stdout);
    std::fflush(stdout);
  }
  if (!o.json.empty() && !WriteText(o.json, JsonText(report))) {
    std::fprintf(stderr, "kluven_verify: %s: cannot be written: %s\n", o.json.c_str(), std::strerror(errno));
    return kStatusNotWritten;
  }
  if (!o.cases.empty() && !WriteText(o.cases, CasesText(results, report.slice_bits, report.log2_threshold))) {
    std::fprintf(stderr, "kluven_verify: %s: cannot be written: %s\n", o.cases.c_str(), std::strerror(errno));
    return kStatusNotWritten;
  }
  return MismatchCount(report) == 0 ? kStatusClean : kStatusMismatches;
}

}  // namespace

int Main(int argc, char** argv) {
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
