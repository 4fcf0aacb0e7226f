#include "verify/verify_main.hpp"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "verify/report/cases_file.hpp"
#include "verify/run/mpi_session.hpp"
#include "verify/report/report.hpp"
#include "verify/run/driver.hpp"
#include "verify/run/mpi_transport.hpp"
#include "verify/run/schedule.hpp"
#include "verify/run/thread_transport.hpp"

namespace kluven::verify {

namespace {

constexpr const char* kUsage =
    "usage: kluven_verify (--sample N | --units LIST | --all | --report) [--ledger FILE] [--threads N]\n"
    "                     [--slice-bits B] [--cores N] [--json FILE] [--cases FILE] [--without-times]\n"
    "                     [--seed S]\n";

constexpr const char* kHelp =
    "Checks the 48-bit real's ln, exp, arctan, sin and cos against a reference independent of their code.\n"
    "  --sample N       N random arguments of each function, against MPFR (minutes for a new port)\n"
    "  --units LIST     work units FN:SIGN:EXP:SLICE, comma-separated or @FILE (one a line); EXP may be\n"
    "                   LOW..HIGH, SLICE LOW-HIGH or * (the whole binade), e.g. ln:+:0:*,exp:-:-3..2:0-3;\n"
    "                   `kernel` stands for the units of the benchmark kernel's 2500 iterations\n"
    "  --all            every unit of every function (the whole format but its settled ranges)\n"
    "  --report         the report of the ledger alone\n"
    "  --ledger FILE    record each finished unit; a run with the same ledger resumes where it stopped\n"
    "  --threads N      threads (default: every core); under mpirun one unit at a time per rank\n"
    "  --slice-bits B   units of 2^B arguments, 8 to 39 (default 28); fixed by the ledger\n"
    "  --cores N        cores for the projected time of the rest (default: the threads or ranks)\n"
    "  --json FILE      the report also as JSON (- for standard output, instead of the table)\n"
    "  --cases FILE     the ledger's hard cases in the worst-case search's format (with --report)\n"
    "  --without-times  no times, rates or projections: reports of two runs compare byte for byte\n"
    "  --seed S         the sample's seed (default 1)\n"
    "The domain (what units cover): ln x > 0, every binade; exp, both signs, exponents -41 to 6 (up to 89,\n"
    "down to -90); arctan, sin, cos: x > 0, exponents -21 to 39 (arctan) or 126; the rest is settled\n"
    "by a short argument each (the report lists them) and checked at its edges.\n"
    "Exit status: 0 no mismatch, 1 a mismatch or a file not written, 2 bad input.\n";

struct Options {
  enum class Mode { kNone, kSample, kUnits, kAll, kReport } mode = Mode::kNone;
  std::uint64_t sample = 0;
  std::string units;
  std::string ledger;
  int threads = 0;
  int slice_bits = 28;
  int cores = 0;
  std::string json;
  std::string cases;
  bool without_times = false;
  std::uint64_t seed = 1;
};

bool ParseNumber(std::string_view text, std::uint64_t low, std::uint64_t high, std::uint64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// False with `error` set to one line.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](std::uint64_t low, std::uint64_t high, std::uint64_t& out) {
      std::string_view text;
      if (!value(text)) {
        return false;
      }
      if (!ParseNumber(text, low, high, out)) {
        error = std::string(arg) + " '" + std::string(text) + "': a whole number from " + std::to_string(low) +
                " to " + std::to_string(high);
        return false;
      }
      return true;
    };
    auto mode = [&](Options::Mode m) {
      if (o.mode != Options::Mode::kNone) {
        error = "one of --sample, --units, --all and --report, not two";
        return false;
      }
      o.mode = m;
      return true;
    };
    std::string_view text;
    std::uint64_t n = 0;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      std::exit(0);
    } else if (arg == "--sample") {
      if (!mode(Options::Mode::kSample) || !number(1, std::uint64_t{1} << 40, o.sample)) {
        return false;
      }
    } else if (arg == "--units") {
      if (!mode(Options::Mode::kUnits) || !value(text)) {
        return false;
      }
      o.units = text;
    } else if (arg == "--all" || arg == "--report") {
      if (!mode(arg == "--all" ? Options::Mode::kAll : Options::Mode::kReport)) {
        return false;
      }
    } else if (arg == "--ledger" || arg == "--json" || arg == "--cases") {
      if (!value(text)) {
        return false;
      }
      (arg == "--ledger" ? o.ledger : arg == "--json" ? o.json : o.cases) = text;
    } else if (arg == "--threads" || arg == "--cores" || arg == "--slice-bits") {
      const bool slices = arg == "--slice-bits";
      if (!number(slices ? 8 : 1, slices ? kFractionBits : 1000000, n)) {
        return false;
      }
      (arg == "--threads" ? o.threads : arg == "--cores" ? o.cores : o.slice_bits) = static_cast<int>(n);
    } else if (arg == "--seed") {
      if (!number(0, UINT64_MAX, o.seed)) {
        return false;
      }
    } else if (arg == "--without-times") {
      o.without_times = true;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return false;
    }
  }
  if (o.mode == Options::Mode::kNone) {
    error = "nothing to do: give --sample N, --units LIST, --all or --report";
    return false;
  }
  if (!o.cases.empty() && o.mode != Options::Mode::kReport) {
    error = "--cases goes with --report";
    return false;
  }
  if (o.mode == Options::Mode::kReport && o.ledger.empty()) {
    error = "--report reads the ledger: give --ledger FILE";
    return false;
  }
  return true;
}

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
  return 2;
}

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

int Run(const Options& o, const MpiSession& mpi) {
  const bool distributed = mpi.size() > 1;
  const bool speaks = mpi.rank() == 0;
  Report report;
  report.slice_bits = o.slice_bits;
  report.with_times = !o.without_times;
  const int threads = o.threads > 0 ? o.threads : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  report.cores = o.cores > 0 ? o.cores : (distributed ? mpi.size() - 1 : threads);

  std::vector<UnitResult> results;
  if (o.mode == Options::Mode::kReport) {
    if (!speaks) {
      return 0;
    }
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
    results = std::move(contents.units);
    SortByUnit(results);
    report.has_units = true;
  } else if (o.mode == Options::Mode::kUnits || o.mode == Options::Mode::kAll) {
    std::string error;
    std::vector<Unit> units;
    if (o.mode == Options::Mode::kAll) {
      units = AllUnits(o.slice_bits);
    } else {
      std::string text;
      if (!UnitText(o.units, text, error) || (units = ParseUnits(text, o.slice_bits, error)).empty()) {
        return speaks ? BadInput(error) : 2;
      }
    }
    RunSettings settings;
    settings.check.slice_bits = o.slice_bits;
    settings.threads = threads;
    settings.ledger_path = o.ledger;
    if (!speaks) {
      ServeAsMpiWorker(settings.check);
      return 0;
    }
    const std::unique_ptr<Transport> transport =
        distributed ? MakeMpiTransport() : std::make_unique<ThreadTransport>(threads, settings.check);
    RunOutcome outcome;
    const bool ok = RunUnits(units, settings, *transport, outcome, error);
    if (!outcome.note.empty()) {
      std::fprintf(stderr, "kluven_verify: %s\n", outcome.note.c_str());
    }
    if (!ok) {
      std::fprintf(stderr, "kluven_verify: %s\n", error.c_str());
      return outcome.refused ? 2 : 1;
    }
    results = std::move(outcome.results);
    report.has_units = true;
  } else if (o.mode == Options::Mode::kSample) {
    if (!speaks) {
      return 0;
    }
    report.sample = RunSample(o.sample, o.seed, threads);
  }
  if (!speaks) {
    return 0;
  }
  report.rows = Coverage(results);
  if (o.mode != Options::Mode::kReport) {
    report.settled = CheckSettledRanges();
  }
  const bool json_on_stdout = o.json == "-";
  if (!json_on_stdout) {
    std::fputs(TableText(report).c_str(), stdout);
    std::fflush(stdout);
  }
  if (!o.json.empty() && !WriteText(o.json, JsonText(report))) {
    std::fprintf(stderr, "kluven_verify: %s: cannot be written\n", o.json.c_str());
    return 1;
  }
  if (!o.cases.empty() && !WriteText(o.cases, CasesText(results, report.slice_bits, report.log2_threshold))) {
    std::fprintf(stderr, "kluven_verify: %s: cannot be written\n", o.cases.c_str());
    return 1;
  }
  return MismatchCount(report) == 0 ? 0 : 1;
}

}  // namespace

int Main(int argc, char** argv) {
  MpiSession mpi(argc, argv);
  Options options;
  std::string error;
  if (!Parse(argc, argv, options, error)) {
    return mpi.rank() == 0 ? BadInput(error) : 2;
  }
  return Run(options, mpi);
}

}  // namespace kluven::verify
