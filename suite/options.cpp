/*
 * Turns the command line into a SuitePlan, or into one message that says what is wrong with it,
 * and writes the usage and help texts. ParseOptions lets getopt_long split the words and passes
 * each option to Apply, which hands the timing options on to ApplyTimingOption; the values collect
 * in a CommandLine. Rules that involve two options are checked after the last word, so their order
 * does not matter, and PlanOf then builds the plan. The parsers share one convention: true with
 * the value stored, or false with the problem described.
 */
#include "suite/options.hpp"

#include "suite/arithmetics/arithmetic.hpp"
#include "suite/base/number_text.hpp"
#include "suite/base/quoted.hpp"
#include "suite/steps/step_analysis.hpp"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <string>
#include <string_view>

namespace kluven::suite {
namespace {

// The words of the command line as given, before they become plans.
struct CommandLine {
  // Replaced as a whole by --arith, never added to.
  std::vector<std::string> arithmetics;  // the default list when not given
  std::int32_t iterations = kDefaultIterations;
  bool steps = false;
  bool help = false;
  bool version = false;
  TimingPlan timing;
  OutputPlan output;
};

// The numbers start above any character code, so ParseOptions can tell a short option's letter in
// optopt from one of these ids.
enum OptionId {
  kArith = 1000, kIterations, kPasses, kWarmup, kFormat, kOutput, kPlot, kSteps, kQuiet, kHelp, kVersion
};
// Starts at 1100 to stay clear of the ids above, since both enumerations feed the same switch. An
// overlap would send an option to the wrong case.
enum TimingOptionId {
  kSeed = 1100, kMinTime, kMinSampleTime, kTimeUnit, kCompare, kFailOnSlowdown, kNoSpread, kProcesses, kAgainst,
  kNoiseThreshold
};

// With a null flag pointer getopt_long returns the id in the last column. The row of zeros marks
// the end of the table for getopt and must stay last.
const option kOptions[] = {
    {"arith", required_argument, nullptr, kArith},   {"iterations", required_argument, nullptr, kIterations},
    {"passes", required_argument, nullptr, kPasses}, {"warmup", required_argument, nullptr, kWarmup},
    {"format", required_argument, nullptr, kFormat}, {"output", required_argument, nullptr, kOutput},
    {"plot", required_argument, nullptr, kPlot},     {"steps", no_argument, nullptr, kSteps},
    {"quiet", no_argument, nullptr, kQuiet},
    {"help", no_argument, nullptr, kHelp},           {"version", no_argument, nullptr, kVersion},
    {"seed", required_argument, nullptr, kSeed},
    {"min-time", required_argument, nullptr, kMinTime},
    {"min-sample-time", required_argument, nullptr, kMinSampleTime},
    {"time-unit", required_argument, nullptr, kTimeUnit},
    {"compare", required_argument, nullptr, kCompare},
    {"fail-on-slowdown", no_argument, nullptr, kFailOnSlowdown},
    {"no-spread", no_argument, nullptr, kNoSpread},
    {"processes", required_argument, nullptr, kProcesses},
    {"against", required_argument, nullptr, kAgainst},
    {"noise-threshold", required_argument, nullptr, kNoiseThreshold},
    {nullptr, 0, nullptr, 0},
};

// No blank after the comma, so that a list of arithmetics in the help text can be copied as the
// value of --arith.
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ",") + name;
  }
  return text;
}

bool AllDigits(std::string_view text) {
  // Empty text has no digits and is refused here, so callers need no check of their own.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A count in [minimum, maximum]: decimal digits and nothing else (no sign,
// no blank), or the problem with `text`.
bool ParseCount(const char* optionName, std::string_view text, long minimum, long maximum, long& value,
                std::string& problem) {
  const std::string prefix = std::string("--") + optionName + ": ";
  const std::string range = " is out of range " + std::to_string(minimum) + ".." + std::to_string(maximum);
  // -3 is a whole number, out of range; -0 is not a count.
  const bool negative = text.starts_with('-') && AllDigits(text.substr(1)) &&
                        text.find_first_not_of("-0") != std::string_view::npos;
  // Separated from the check below only for the message: -3 is told its range, while -0 and -x are
  // told that they are not whole numbers.
  if (negative) {
    problem = prefix + std::string(text) + range;
    return false;
  }
  if (!AllDigits(text)) {
    problem = prefix + Quoted(text) + " is not a whole number";
    return false;
  }
  long parsed = 0;
  // The text is known to be digits only, so the one error left is a value too large for long.
  const bool tooLarge = std::from_chars(text.data(), text.data() + text.size(), parsed).ec != std::errc();
  // On overflow from_chars leaves `parsed` at 0, so tooLarge has to be ruled out before 0 is taken
  // to be what was typed. With a minimum of 0, as for --warmup, zero goes through.
  if (!tooLarge && parsed == 0 && minimum > 0) {
    problem = prefix + "must be positive, not 0";
    return false;
  }
  if (tooLarge || parsed < minimum || parsed > maximum) {
    problem = prefix + std::string(text) + range;
    return false;
  }
  // Stored only after all the checks, so a refused text leaves the caller's value alone.
  value = parsed;
  return true;
}

// Whether no arithmetic of `names` has the rows' name of `name`, which a
// plugin chooses itself.
bool RowNameFree(const std::string& name, const std::vector<std::string>& names, std::string& problem) {
  // Two different names can lead to the same row name, and the report's rows could then not be
  // told apart.
  const std::string rowName = ArithmeticRowName(name);
  for (const std::string& other : names) {
    if (ArithmeticRowName(other) == rowName) {
      problem = "--arith: " + Quoted(other) + " and " + Quoted(name) + " would both be rows named " + Quoted(rowName);
      return false;
    }
  }
  return true;
}

// Appends to `names`, so the caller empties it first. After a failure it still holds the names
// accepted so far.
bool ParseArithmetics(const std::string& list, std::vector<std::string>& names, std::string& problem) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    // For "double,mpfr:2" the first comma is at 6, which gives "double"; the next search starts at
    // 7, finds none, and takes the rest. A doubled or trailing comma yields an empty name, which
    // goes through the same check as the others.
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::string why;
    if (!CheckArithmeticName(name, why)) {
      problem = "--arith: " + why;
      return false;
    }
    // Tested before the row names, because a repeated name would also share its row name and get
    // the less direct message.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      problem = "--arith: " + Quoted(name) + " is listed twice";
      return false;
    }
    if (!RowNameFree(name, names, problem)) {
      return false;
    }
    names.push_back(name);
    if (comma == std::string::npos) {
      return true;
    }
    start = comma + 1;
  }
}

// The words --format accepts. The list in ParseFormat's message and the one in the usage text are
// written out separately and have to follow a change here.
const std::pair<const char*, Format> kFormats[] = {
    {"table", Format::Table}, {"csv", Format::Csv}, {"json", Format::Json}, {"markdown", Format::Markdown},
    {"gbench", Format::GbenchJson},
};

bool ParseFormat(const std::string& text, Format& format, std::string& problem) {
  for (const auto& [name, value] : kFormats) {
    // The match is exact, upper and lower case included.
    if (text == name) {
      format = value;
      return true;
    }
  }
  problem = "--format: unknown format " + Quoted(text) + " (table, csv, json, markdown or gbench)";
  return false;
}

// The format a report file's name asks for when --format is not given:
// .json, .csv, .md; a table otherwise.
Format FormatOfName(const std::string& name) {
  const std::pair<const char*, Format> extensions[] = {
      {".json", Format::Json}, {".csv", Format::Csv}, {".md", Format::Markdown}};
  for (const auto& [extension, format] : extensions) {
    // Case matters here too: "run.JSON" becomes a table. Google Benchmark's format is never chosen
    // by name, since .json already means the suite's own.
    if (name.ends_with(extension)) {
      return format;
    }
  }
  return Format::Table;
}

// A number in any form strtod reads whole ("0.5", "1e-6", "2E0", "0x1p-3"),
// finite, in [0, most], above 0 when `positive`; `kind` says what it is
// ("a number of seconds"), `unit` follows the range (" seconds").
bool ParseNumber(const char* optionName, const char* text, bool positive, double most, const char* kind,
                 const char* unit, double& value, std::string& problem) {
  const std::string prefix = std::string("--") + optionName + ": ";
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  // strtod skips leading blanks and stops quietly at the first character it cannot use, so both
  // ends are checked: " 1" and "0.5x" are refused. Empty text needs its own test because there
  // `end` already points at the terminator. The last test refuses "inf", "nan" and overflows such
  // as 1e999. The cast is needed because isspace is undefined for negative values.
  if (*text == '\0' || std::isspace(static_cast<unsigned char>(*text)) || *end != '\0' || !std::isfinite(parsed)) {
    problem = prefix + Quoted(text) + " is not " + kind;
    return false;
  }
  // The lower bound is open or closed depending on `positive`, and the message shows which: 0 for
  // --min-sample-time is out of range (0, 86400] seconds.
  if (parsed < 0 || (positive && parsed == 0) || parsed > most) {
    problem = prefix + Quoted(text) + " is out of range " + (positive ? "(0" : "[0") + ", " + Printed("%g", most) + "]" + unit;
    return false;
  }
  value = parsed;
  return true;
}

// The upper limit is one day.
bool ParseSeconds(const char* optionName, const char* text, bool positive, double& seconds, std::string& problem) {
  return ParseNumber(optionName, text, positive, 86400, "a number of seconds", " seconds", seconds, problem);
}

bool ParseSeed(const char* text, std::uint64_t& seed, std::string& problem) {
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise be taken for this call's.
  errno = 0;
  const unsigned long long parsed = std::strtoull(text, &end, 10);
  // strtoull also accepts blanks and signs and would turn -1 into the largest seed; strspn insists
  // on digits from start to end.
  if (*text == '\0' || *end != '\0' || std::strspn(text, "0123456789") != std::strlen(text) || errno == ERANGE) {
    problem = "--seed: " + Quoted(text) + " is not a whole number 0..18446744073709551615";
    return false;
  }
  seed = parsed;
  return true;
}

bool ParseTimeUnit(const std::string& text, TimeUnit& unit, std::string& problem) {
  for (const TimeUnit candidate : {TimeUnit::Nanoseconds, TimeUnit::Microseconds, TimeUnit::Milliseconds, TimeUnit::Seconds}) {
    // Compared with the words the reports print, so that input and output use the same spelling.
    if (text == UnitName(candidate)) {
      unit = candidate;
      return true;
    }
  }
  problem = "--time-unit: unknown unit " + Quoted(text) + " (ns, us, ms or s)";
  return false;
}

// The options whose names start with `word` ("--pa" or "--pa=3"), for a
// word getopt found ambiguous.
std::vector<std::string> OptionsStartingWith(const std::string& word) {
  // Drops the two dashes and anything from '=' on: in "--min=3" the sign is at 5, so three
  // characters are taken, "min". The caller makes sure that the word starts with two dashes.
  const std::string prefix = word.substr(2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
  std::vector<std::string> names;
  for (const option& o : kOptions) {
    // The closing row of kOptions has no name and must be skipped before a string is made from it.
    // An empty prefix would match the whole table.
    if (o.name != nullptr && !prefix.empty() && std::string(o.name).starts_with(prefix)) {
      names.push_back(std::string("--") + o.name);
    }
  }
  return names;
}

// Only an empty name is refused here; whether the file can be opened is not tested.
bool ParseFileName(const char* optionName, const char* text, std::string& name, std::string& problem) {
  if (*text == '\0') {
    problem = std::string("--") + optionName + ": the file name is empty";
    return false;
  }
  name = text;
  return true;
}

// The options only timing takes (its seed, durations and spread, the unit
// of its times, the comparison); false when `id` is not one of them or its
// value is bad.
bool ApplyTimingOption(int id, const char* value, CommandLine& options, std::string& problem) {
  double seconds = 0;
  std::uint64_t seed = 0;
  switch (id) {
    case kSeed:
      // Parsed into a plain local first, since the plan's seed is an optional that stays empty
      // until a good value is given.
      if (!ParseSeed(value, seed, problem)) {
        return false;
      }
      options.timing.seed = seed;
      return true;
    case kMinTime:
      // Zero is allowed here and sets no least duration, whereas a minimum sample time must be
      // above 0.
      return ParseSeconds("min-time", value, false, options.timing.minTimeSeconds, problem);
    case kMinSampleTime:
      if (!ParseSeconds("min-sample-time", value, true, seconds, problem)) {
        return false;
      }
      options.timing.minSampleSeconds = seconds;
      return true;
    case kTimeUnit:
      return ParseTimeUnit(value, options.output.timeUnit, problem);
    case kCompare:
      return ParseFileName("compare", value, options.output.baseline, problem);
    case kFailOnSlowdown:
      options.output.failOnSlowdown = true;
      return true;
    case kNoSpread:
      options.timing.spread = false;
      return true;
    case kProcesses: {
      long count = 0;
      // The range is checked while the value is still a long, before it is narrowed to int.
      if (!ParseCount("processes", value, 1, kMaxProcesses, count, problem)) {
        return false;
      }
      options.timing.processes = static_cast<int>(count);
      return true;
    }
    case kAgainst:
      return ParseFileName("against", value, options.timing.against, problem);
    case kNoiseThreshold:
      // `seconds` only lends its storage here: the value is a fraction up to 1, so 0.01 stands for
      // 1 %.
      if (!ParseNumber("noise-threshold", value, false, 1, "a fraction (0.01 is 1 %)", "", seconds, problem)) {
        return false;
      }
      options.output.noiseThreshold = seconds;
      return true;
    default:
      // An id without a case ends here with `problem` still empty. A new row in kOptions therefore
      // needs a case here or in Apply, or the option is refused without a message.
      return false;
  }
}

// One option and its value into `options`; false with `problem` set.
bool Apply(int id, const char* value, CommandLine& options, std::string& problem) {
  long count = 0;
  switch (id) {
    case kArith:
      // Removes the defaults ParseOptions put there, and the list of an earlier --arith, so that
      // the last one given counts.
      options.arithmetics.clear();
      return ParseArithmetics(value, options.arithmetics, problem);
    case kIterations:
      if (!ParseCount("iterations", value, 1, kMaxIterations, count, problem)) {
        return false;
      }
      options.iterations = static_cast<std::int32_t>(count);
      return true;
    case kPasses:
      if (!ParseCount("passes", value, 1, kMaxRounds, count, problem)) {
        return false;
      }
      options.timing.leastRounds = static_cast<int>(count);
      return true;
    case kWarmup:
      if (!ParseCount("warmup", value, 0, kMaxWarmupPasses, count, problem)) {
        return false;
      }
      options.timing.warmupPasses = static_cast<int>(count);
      return true;
    case kFormat:
      return ParseFormat(value, options.output.format, problem);
    case kOutput:
      return ParseFileName("output", value, options.output.output, problem);
    case kPlot:
      return ParseFileName("plot", value, options.output.plot, problem);
    case kSteps:
      // Asked while parsing, so a build without the step analysis refuses the option before any
      // work begins.
      if (!StepsAvailable()) {
        problem = "--steps: this build has no MPFR, which the step errors are measured against";
        return false;
      }
      options.steps = true;
      return true;
    case kQuiet:
      options.output.progress = false;
      return true;
    case kHelp:
      options.help = true;
      return true;
    case kVersion:
      options.version = true;
      return true;
    default:
      return ApplyTimingOption(id, value, options, problem);
  }
}

SuitePlan PlanOf(const CommandLine& options) {
  SuitePlan plan;
  // Help outranks version, version outranks steps, and timing is what remains when none of them
  // was given.
  plan.task = options.help ? Task::Help : options.version ? Task::Version : options.steps ? Task::Steps : Task::Time;
  plan.timing = options.timing;
  plan.timing.arithmetics = options.arithmetics;
  plan.timing.iterations = options.iterations;
  // Trajectories are asked for only when there is a plot to draw them in.
  plan.timing.trajectories = !options.output.plot.empty();
  plan.steps.arithmetics = options.arithmetics;
  plan.steps.iterations = options.iterations;
  plan.output = options.output;
  return plan;
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
  CommandLine options;
  // The default stands from the start, so the list is never empty merely because --arith was left
  // out.
  options.arithmetics = AvailableArithmetics();
  // getopt keeps its place between calls; 0 starts it afresh in glibc.
#if defined(__GLIBC__)
  optind = 0;
#else
  optind = 1;
#endif
  // Keeps getopt from printing messages of its own; the problem goes back to the caller instead.
  opterr = 0;
  bool formatGiven = false;
  for (;;) {
    // The option string names no short options. Its leading colon makes getopt return ':' for a
    // missing value instead of '?', which is how the two messages below are told apart.
    const int id = getopt_long(argc, argv, ":", kOptions, nullptr);
    if (id == -1) {
      break;
    }
    // After a problem, getopt has stepped past the word that holds it.
    const std::string given = optopt > 0 && optopt < kArith ? std::string("-") + static_cast<char>(optopt)
                                                            : std::string(argv[optind - 1]);
    // getopt answers '?' both to an unknown word and to an ambiguous prefix, so the matches are
    // counted again here. "--min" fits two names and is answered with
    // "--min-time,--min-sample-time".
    if (id == '?' && given.starts_with("--") && OptionsStartingWith(given).size() > 1) {
      return {std::nullopt, "option " + Quoted(given) + " is ambiguous: " + Joined(OptionsStartingWith(given))};
    }
    if (id == '?') {
      return {std::nullopt, "unknown option " + Quoted(given)};
    }
    if (id == ':') {
      return {std::nullopt, "option " + Quoted(given) + " needs a value"};
    }
    std::string problem;
    // The first bad option ends the parsing; the words after it are not looked at.
    if (!Apply(id, optarg, options, problem)) {
      return {std::nullopt, problem};
    }
    // The format has a default, so its value alone cannot show whether the user asked for it.
    formatGiven = formatGiven || id == kFormat;
  }
  // The checks from here on see the complete command line, and they apply to --help and --version
  // as well.
  if (options.output.failOnSlowdown && options.output.baseline.empty() && options.timing.against.empty()) {
    return {std::nullopt, "--fail-on-slowdown needs --compare or --against"};
  }
  if (!options.output.baseline.empty() && !options.timing.against.empty()) {
    return {std::nullopt, "--compare and --against are one comparison each: give one"};
  }
  // An explicit --format wins over the file name: with --format csv, "run.json" is written as CSV.
  if (!formatGiven && !options.output.output.empty()) {
    options.output.format = FormatOfName(options.output.output);
  }
  // getopt has stopped at the first word that is neither an option nor a value. glibc moves such
  // words to the end, so options after them have been read by now.
  if (optind < argc) {
    return {std::nullopt, "unexpected argument " + Quoted(argv[optind])};
  }
  if (options.steps && options.output.format == Format::GbenchJson) {
    return {std::nullopt, "--format: gbench is not for --steps"};
  }
  // At most one of the two can be set after the check above, so an empty `against` means that
  // --compare is the one to name.
  if (options.steps && (!options.output.baseline.empty() || !options.timing.against.empty())) {
    return {std::nullopt, std::string(options.timing.against.empty() ? "--compare" : "--against") + " is not for --steps"};
  }
  // An empty problem goes with a plan; the failing returns above have a message and no plan.
  return {PlanOf(options), ""};
}

namespace {

// %g drops trailing zeros, so a default of half a second reads 0.5.
std::string ExactSeconds(double seconds) { return Printed("%g", seconds); }

}  // namespace

// Written by hand, apart from kOptions, so a new option has to be added here and in HelpText too.
std::string UsageLine() {
  return "usage: kluven_suite [--arith LIST] [--iterations N] [--passes P] [--warmup W] [--min-time S] "
         "[--min-sample-time S] [--seed N] [--format table|csv|json|markdown|gbench] [--time-unit ns|us|ms|s] "
         "[--output FILE] [--plot FILE.svg] [--processes K] [--compare BASELINE.json | --against PROGRAM] "
         "[--noise-threshold F] [--fail-on-slowdown] [--no-spread] [--steps] [--quiet] [--help] [--version]";
}

// Most limits and defaults come from the constants the parser uses and follow them when they
// change, and the lists of arithmetics come from the running build. Numbers inside the sentences,
// such as the 5 ms and the 1 % thresholds, are plain text and must be kept in step by hand.
std::string HelpText() {
  return UsageLine() +
         "\n\n"
         "Runs the benchmark kernel, A = tan(arctan(exp(ln(sqrt(A * A))))) + 1 from A = 1, in each\n"
         "arithmetic; reports how far A ends from N + 1 and how long a pass of N iterations takes.\n"
         "A round times one sample of every arithmetic in a fresh random order; a sample is a batch\n"
         "of whole passes lasting at least the minimum sample time.\n\n"
         "  --arith LIST      comma-separated arithmetics of this build: " +
         Joined(ArithmeticNameForms()) +
         "\n"
         "                    (default: " +
         Joined(AvailableArithmetics()) +
         ")\n"
         "  --iterations N    iterations per pass, 1.." +
         std::to_string(kMaxIterations) + " (default: " + std::to_string(kDefaultIterations) +
         ")\n"
         "  --passes P        rounds at least, 1.." +
         std::to_string(kMaxRounds) + " (default: " + std::to_string(kDefaultLeastRounds) +
         ")\n"
         "  --warmup W        untimed passes of each arithmetic first, 0.." +
         std::to_string(kMaxWarmupPasses) + " (default: " + std::to_string(kDefaultWarmupPasses) +
         ")\n"
         "  --processes K     the run is K processes, each a run with these options, pooled (default: " +
         std::to_string(kDefaultProcesses) + "; with --against, " + std::to_string(kDefaultAgainstPairs) +
         " pairs)\n"
         "  --min-time S      each process's rounds last at least S seconds, up to " + std::to_string(kMaxRounds) +
         " rounds (default: " + ExactSeconds(kDefaultMinTimeSeconds) + ")\n"
         "  --min-sample-time S  a sample lasts at least S seconds (default: as long as the longest arithmetic's,\n"
         "                    and at least 5 ms and 1000 times the clock's resolution)\n"
         "  --seed N          the seed of the rounds' order (default: drawn at random; every report names it)\n"
         "  --format F        table, csv, json, markdown or gbench (Google Benchmark's JSON; not with --steps)\n"
         "                    (default: from the --output name, .json, .csv or .md, else table)\n"
         "  --time-unit U     ns, us, ms or s for the table, markdown and gbench (default: us)\n"
         "  --output FILE     write the report to FILE (default: standard output)\n"
         "  --plot FILE.svg   also draw each arithmetic's error against the iteration and its samples (default: no plot)\n"
         "  --compare FILE    compare with a report saved by --format json (default: none)\n"
         "  --against PROGRAM run this build and PROGRAM (another build, or a script running one) as alternating\n"
         "                    processes, A B B A ..., and compare them per arithmetic (default: none)\n"
         "  --noise-threshold F  a change counts only when its whole 95 % interval lies beyond F (0.01: 1 %)\n"
         "                    (default: 1 % with --against; with --compare the spread between processes, at least 1 %)\n"
         "  --fail-on-slowdown  with --compare or --against, exit with status 3 when an arithmetic is slower (default: off)\n"
         "  --no-spread       keep the rounds on the processor the scheduler gives (default: round k on the\n"
         "                    k-th processor the process may use, so a run samples them all; pinned, one)\n"
         "  --steps           instead of timing: each step's error in ulps against MPFR along the run, and\n"
         "                    its part of the final error, alone and replayed (default: off; --passes and\n"
         "                    --warmup unused)\n"
         "  --quiet           no progress line (default: a progress line on a terminal once a run has lasted a second)\n"
         "  --help            show this text and exit (default: off)\n"
         "  --version         show the version and exit (default: off)\n\n"
         "Options may be abbreviated to any prefix that names one option (--iter 100); a value may follow\n"
         "as the next word or after '=' (--passes=30); an option given twice takes its last value.\n"
         "Seconds and fractions take any form strtod reads (1e-6, 2E0); counts are decimal digits.\n"
         "Noise warnings go to standard error; they never change the exit status. Status 4: the clock never\n"
         "advanced, and the report's times are none.\n";
}

}  // namespace kluven::suite
