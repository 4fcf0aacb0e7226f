/*
 * Turns the command line into an Options and refuses what cannot work, with a one-line reason in
 * `error`. ParseOptions goes through the arguments once, left to right; its lambdas share the
 * loop's index and take the value behind an option, so a branch only picks a field and its limits.
 * CheckCombination then looks at the finished set, so that a rule such as --recheck needing
 * --ledger does not depend on their order. AllowedProcessors and MaxThreads give the limit on
 * --threads, which depends on the machine.
 */
#include "verify/options.hpp"

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

namespace kluven::verify {

namespace {

constexpr const char* kUsage =
    "usage: kluven_verify (--sample N | --units LIST | --all | --report) [--ledger FILE]\n"
    "                     [--recheck | --merge-build]\n"
    "                     [--threads N] [--slice-bits B] [--keep-mismatches N] [--unit-deadline S]\n"
    "                     [--grace S] [--progress-json] [--status FILE] [--cores N] [--json FILE]\n"
    "                     [--cases FILE] [--without-times] [--seed S]\n";

// Limits are typed into this text by hand, such as 8 to 39 slice bits. The ones that take effect
// stand in ParseOptions, so change both together.
constexpr const char* kHelp =
    "Checks the 48-bit real's ln, exp, arctan, sin and cos against a reference independent of their code.\n"
    "  --sample N       N random arguments of each function, against MPFR (minutes for a new port)\n"
    "  --units LIST     work units FN:SIGN:EXP:SLICE, comma-separated or @FILE (one a line); EXP may be\n"
    "                   LOW..HIGH, SLICE LOW-HIGH or * (the whole binade), e.g. ln:+:0:*,exp:-:-3..2:0-3;\n"
    "                   `kernel` stands for the units of the benchmark kernel's 2500 iterations\n"
    "  --all            every unit of every function (the whole format but its settled ranges)\n"
    "  --report         the report of the ledger alone\n"
    "  --ledger FILE    record each finished unit; a run with the same ledger resumes where it stopped\n"
    "  --recheck        a ledger of another build is started again: its units are checked again\n"
    "  --merge-build    a ledger of another build is kept: its units count for this build too (for a\n"
    "                   build known to give the same results), and the ledger names both\n"
    "  --threads N      threads (default: one per processor this process may run on); under mpirun\n"
    "                   each worker rank's threads (default 1: one rank a node needs --threads)\n"
    "  --slice-bits B   units of 2^B arguments, 8 to 39 (default 28); fixed by the ledger\n"
    "  --keep-mismatches N  mismatches kept per unit, 1 to 1000000 (default 1000; all are counted, and\n"
    "                   those at hard cases kept too); fixed by the ledger\n"
    "  --unit-deadline S  a unit not done after S seconds is handed to another worker too (default:\n"
    "                   20 times what the slowest unit so far would take for it, at least 60)\n"
    "  --grace S        after SIGTERM or SIGINT, S seconds for the running units to finish (default 60)\n"
    "  --progress-json  progress as one JSON line a second on standard error (a terminal gets a line)\n"
    "  --status FILE    the same JSON in FILE, replaced whole each second and at the end\n"
    "  --cores N        cores for the projected time of the rest (default: the threads, times the\n"
    "                   worker ranks under mpirun)\n"
    "  --json FILE      the report also as JSON (- for standard output, instead of the table)\n"
    "  --cases FILE     the ledger's hard cases in the worst-case search's format (with --report)\n"
    "  --without-times  no times, rates or projections: reports of two runs compare byte for byte\n"
    "  --seed S         the sample's seed (default 1)\n"
    "The domain (what units cover): ln x > 0, every binade; exp, both signs, exponents -41 to 6 (up to 89,\n"
    "down to -90); arctan, sin, cos: x > 0, exponents -21 to 39 (arctan) or 126; the rest is settled\n"
    "by a short argument each (the report lists them) and checked at its edges.\n"
    "Exit status: 0 all checked, no mismatch; 1 mismatches found; 2 bad input (options, units, a refused\n"
    "ledger); 3 stopped early by a signal (what finished is recorded); 4 workers lost (units left\n"
    "unchecked or a rank that never reported); 5 the ledger or an output could not be written.\n";

// The whole text must be the number: from_chars skips no blank and takes no plus sign, and the
// comparison with the end refuses 12x. A number too large for 64 bits fails through `ec`. `out`
// may already be set when the range test fails.
bool ParseNumber(std::string_view text, std::uint64_t low, std::uint64_t high, std::uint64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// Whether two outputs would write the same file: the same name, or names of
// one existing file.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) {
    return true;
  }
  // Device and inode together identify a file, so links and other spellings of one path are
  // caught. stat fails for a file that does not exist, and then the names alone decide.
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The combinations that cannot be meant; false with `error` set.
bool CheckCombination(const Options& o, std::string& error) {
  using Mode = Options::Mode;
  // The first rule broken gives the message; the last else is the only way to true.
  if (o.mode == Mode::kNone) {
    error = "nothing to do: give --sample N, --units LIST, --all or --report";
  } else if (!o.cases.empty() && o.mode != Mode::kReport) {
    error = "--cases goes with --report";
  } else if (o.mode == Mode::kReport && o.ledger.empty()) {
    error = "--report reads the ledger: give --ledger FILE";
  } else if (o.mode == Mode::kSample && !o.ledger.empty()) {
    error = "--ledger goes with --units, --all or --report: a sample is not recorded";
  } else if (o.recheck && (o.ledger.empty() || o.mode == Mode::kReport)) {
    error = "--recheck goes with --ledger and --units or --all";
  } else if (o.mergeBuild && (o.ledger.empty() || o.mode == Mode::kReport)) {
    error = "--merge-build goes with --ledger and --units or --all";
  } else if (o.recheck && o.mergeBuild) {
    error = "--recheck or --merge-build, not both";
  } else if (!o.ledger.empty() && !o.json.empty() && o.json != "-" && SameFile(o.json, o.ledger)) {
    // A json output of - is standard output, not a file, so the test above leaves it out.
    error = "--json '" + o.json + "' is the ledger: it would be overwritten";
  } else if (!o.ledger.empty() && !o.cases.empty() && o.cases != "-" && SameFile(o.cases, o.ledger)) {
    error = "--cases '" + o.cases + "' is the ledger: it would be overwritten";
  } else if (!o.json.empty() && !o.cases.empty() && SameFile(o.json, o.cases)) {
    // Here - is compared too: the report and the cases cannot both go to standard output.
    error = "--json and --cases name the same output '" + o.json + "'";
  } else if (!o.status.empty() && o.mode != Mode::kUnits && o.mode != Mode::kAll) {
    error = "--status goes with --units or --all";
  } else if (!o.status.empty() &&
             ((!o.ledger.empty() && SameFile(o.status, o.ledger)) || (!o.json.empty() && SameFile(o.status, o.json)))) {
    error = "--status '" + o.status + "' names the ledger or the JSON report: it would be overwritten";
  } else {
    return true;
  }
  return false;
}

}  // namespace

// Counts the processors in this process's affinity mask, not those of the machine, so a run bound
// to 4 cores gets 4. The result is 1 when the mask cannot be read.
int AllowedProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) {
    return 1;
  }
  return std::max(1, CPU_COUNT(&set));
}

// Eight threads a processor up to 4096: 4 processors allow 32, and from 512 processors on the cap
// holds.
int MaxThreads() { return std::min(4096, 8 * AllowedProcessors()); }

std::string HelpText() { return std::string(kUsage) + kHelp; }

// `o` must arrive with mode kNone, or the first mode option is refused as a second one. Fields may
// be set even when the result is false, so they must not be used then.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  std::set<std::string_view> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves the loop's index past the value, so that it is not read as an option next. It takes
    // whatever follows, even text that starts with --.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // A file name that starts with -- is an option forgotten its value.
    auto file = [&](std::string& out) {
      std::string_view text;
      if (!value(text)) {
        return false;
      }
      // A single - passes, since outputs use it for standard output.
      if (text.starts_with("--")) {
        error = std::string(arg) + " needs a file name, not the option '" + std::string(text) +
                "' (write ./" + std::string(text) + " for a file of that name)";
        return false;
      }
      out = text;
      return true;
    };
    // Puts the allowed range in the message, so the limits need to stand only in the calls below.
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
    // Refuses a second mode, be it another or the same again, so the mode is set at most once.
    auto mode = [&](Options::Mode m) {
      if (o.mode != Options::Mode::kNone) {
        error = "one of --sample, --units, --all and --report, not two";
        return false;
      }
      o.mode = m;
      return true;
    };
    // Repeating an option is refused rather than letting the last one win. The four modes are left
    // out because the lambda above answers for them, and --help may be repeated.
    if (arg.starts_with("--") && arg != "--help" && !seen.insert(arg).second &&
        arg != "--sample" && arg != "--units" && arg != "--all" && arg != "--report") {
      error = std::string(arg) + " given twice";
      return false;
    }
    std::string_view text;
    // Numbers are read into 64 bits and narrowed afterwards; the limits below keep each accepted
    // value within the type of its cast.
    std::uint64_t n = 0;
    bool ok = true;
    if (arg == "--help") {
      o.help = true;
    } else if (arg == "--sample") {
      // The mode is claimed first, so a second mode is reported as that before its value is looked
      // at.
      ok = mode(Options::Mode::kSample) && number(1, std::uint64_t{1} << 40, o.sample);
    } else if (arg == "--units") {
      // The list is stored as it stands; its syntax is not checked here.
      ok = mode(Options::Mode::kUnits) && value(text);
      o.units = text;
    } else if (arg == "--all" || arg == "--report") {
      ok = mode(arg == "--all" ? Options::Mode::kAll : Options::Mode::kReport);
    } else if (arg == "--ledger") {
      ok = file(o.ledger);
    } else if (arg == "--json") {
      ok = file(o.json);
    } else if (arg == "--cases") {
      ok = file(o.cases);
    } else if (arg == "--threads") {
      // The same command can pass on one machine and fail on another: 16 processors allow 128
      // threads, 4 allow 32.
      ok = number(1, static_cast<std::uint64_t>(MaxThreads()), n);
      o.threads = static_cast<int>(n);
    } else if (arg == "--cores") {
      ok = number(1, 1000000, n);
      o.cores = static_cast<int>(n);
    } else if (arg == "--slice-bits") {
      // At the upper limit a unit holds a whole binade, and the shift in UnitOf gives slice 0 for
      // each of its arguments.
      ok = number(8, kFractionBits, n);
      o.sliceBits = static_cast<int>(n);
    } else if (arg == "--keep-mismatches") {
      ok = number(1, 1000000, n);
      o.mismatchesKept = static_cast<std::uint32_t>(n);
    } else if (arg == "--status") {
      ok = file(o.status);
    } else if (arg == "--unit-deadline") {
      ok = number(1, 10000000, n);
      o.unitDeadline = static_cast<int>(n);
    } else if (arg == "--grace") {
      // Unlike the deadline, which starts at 1, a grace of 0 is accepted.
      ok = number(0, 1000000, n);
      o.grace = static_cast<int>(n);
    } else if (arg == "--progress-json") {
      o.progressJson = true;
    } else if (arg == "--seed") {
      ok = number(0, UINT64_MAX, o.seed);
    } else if (arg == "--without-times") {
      o.withoutTimes = true;
    } else if (arg == "--recheck") {
      o.recheck = true;
    } else if (arg == "--merge-build") {
      o.mergeBuild = true;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return false;
    }
    // One test serves every branch: the lambda that failed has already set `error`.
    if (!ok) {
      return false;
    }
  }
  // With --help the combination is not checked, so --help alone is accepted although it names no
  // mode. A bad option or value beside it has already been refused in the loop.
  return o.help || CheckCombination(o, error);
}

}  // namespace kluven::verify
