#include "suite/options.hpp"

#include "suite/arithmetic.hpp"
#include "suite/quoted.hpp"
#include "suite/step_analysis.hpp"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace kluven::suite {
namespace {

enum OptionId {
  kArith = 1000, kIterations, kPasses, kWarmup, kFormat, kOutput, kPlot, kSteps, kQuiet, kHelp, kVersion
};

const option kOptions[] = {
    {"arith", required_argument, nullptr, kArith},   {"iterations", required_argument, nullptr, kIterations},
    {"passes", required_argument, nullptr, kPasses}, {"warmup", required_argument, nullptr, kWarmup},
    {"format", required_argument, nullptr, kFormat}, {"output", required_argument, nullptr, kOutput},
    {"plot", required_argument, nullptr, kPlot},     {"steps", no_argument, nullptr, kSteps},
    {"quiet", no_argument, nullptr, kQuiet},
    {"help", no_argument, nullptr, kHelp},           {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ",") + name;
  }
  return text;
}

bool AllDigits(std::string_view text) {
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
  if (negative) {
    problem = prefix + std::string(text) + range;
    return false;
  }
  if (!AllDigits(text)) {
    problem = prefix + Quoted(text) + " is not a whole number";
    return false;
  }
  long parsed = 0;
  const bool tooLarge = std::from_chars(text.data(), text.data() + text.size(), parsed).ec != std::errc();
  if (!tooLarge && parsed == 0 && minimum > 0) {
    problem = prefix + "must be positive, not 0";
    return false;
  }
  if (tooLarge || parsed < minimum || parsed > maximum) {
    problem = prefix + std::string(text) + range;
    return false;
  }
  value = parsed;
  return true;
}

bool ParseArithmetics(const std::string& list, std::vector<std::string>& names, std::string& problem) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::string why;
    if (MakeArithmetic(name, why) == nullptr) {
      problem = "--arith: " + why;
      return false;
    }
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      problem = "--arith: " + Quoted(name) + " is listed twice";
      return false;
    }
    names.push_back(name);
    if (comma == std::string::npos) {
      return true;
    }
    start = comma + 1;
  }
}

bool ParseFormat(const std::string& text, Format& format, std::string& problem) {
  if (text == "table") {
    format = Format::Table;
  } else if (text == "csv") {
    format = Format::Csv;
  } else if (text == "json") {
    format = Format::Json;
  } else if (text == "markdown") {
    format = Format::Markdown;
  } else {
    problem = "--format: unknown format " + Quoted(text) + " (table, csv, json or markdown)";
    return false;
  }
  return true;
}

bool ParseFileName(const char* optionName, const char* text, std::string& name, std::string& problem) {
  if (*text == '\0') {
    problem = std::string("--") + optionName + ": the file name is empty";
    return false;
  }
  name = text;
  return true;
}

// One option and its value into `options`; false with `problem` set.
bool Apply(int id, const char* value, SuiteOptions& options, std::string& problem) {
  long count = 0;
  switch (id) {
    case kArith:
      options.arithmetics.clear();
      return ParseArithmetics(value, options.arithmetics, problem);
    case kIterations:
      if (!ParseCount("iterations", value, 1, kMaxIterations, count, problem)) {
        return false;
      }
      options.iterations = static_cast<std::int32_t>(count);
      return true;
    case kPasses:
      if (!ParseCount("passes", value, 1, kMaxPasses, count, problem)) {
        return false;
      }
      options.passes = static_cast<int>(count);
      return true;
    case kWarmup:
      if (!ParseCount("warmup", value, 0, kMaxPasses, count, problem)) {
        return false;
      }
      options.warmup = static_cast<int>(count);
      return true;
    case kFormat:
      return ParseFormat(value, options.format, problem);
    case kOutput:
      return ParseFileName("output", value, options.output, problem);
    case kPlot:
      return ParseFileName("plot", value, options.plot, problem);
    case kSteps:
      if (!StepsAvailable()) {
        problem = "--steps: this build has no MPFR, which the step errors are measured against";
        return false;
      }
      options.steps = true;
      return true;
    case kQuiet:
      options.quiet = true;
      return true;
    case kHelp:
      options.help = true;
      return true;
    case kVersion:
      options.version = true;
      return true;
    default:
      return false;
  }
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
  SuiteOptions options;
  options.arithmetics = AvailableArithmetics();
  // getopt keeps its place between calls; 0 starts it afresh in glibc.
#if defined(__GLIBC__)
  optind = 0;
#else
  optind = 1;
#endif
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv, ":", kOptions, nullptr);
    if (id == -1) {
      break;
    }
    // After a problem, getopt has stepped past the word that holds it.
    const std::string given = optopt > 0 && optopt < kArith ? std::string("-") + static_cast<char>(optopt)
                                                            : std::string(argv[optind - 1]);
    if (id == '?') {
      return {std::nullopt, "unknown option " + Quoted(given)};
    }
    if (id == ':') {
      return {std::nullopt, "option " + Quoted(given) + " needs a value"};
    }
    std::string problem;
    if (!Apply(id, optarg, options, problem)) {
      return {std::nullopt, problem};
    }
  }
  if (optind < argc) {
    return {std::nullopt, "unexpected argument " + Quoted(argv[optind])};
  }
  if (options.format == Format::Markdown && !options.steps) {
    return {std::nullopt, "--format: markdown is for --steps only"};
  }
  return {options, ""};
}

std::string UsageLine() {
  return "usage: kluven_suite [--arith LIST] [--iterations N] [--passes P] [--warmup W] "
         "[--format table|csv|json|markdown] [--output FILE] [--plot FILE.svg] [--steps] [--quiet] [--help] "
         "[--version]";
}

std::string HelpText() {
  std::vector<std::string> families;
  for (const std::string& name : AvailableArithmetics()) {
    if (!name.starts_with("mpfr:")) {
      families.push_back(name);
    }
  }
  if (MakeMpfr(kMinMpfrBits) != nullptr) {
    families.push_back("mpfr:BITS (BITS " + std::to_string(kMinMpfrBits) + ".." + std::to_string(kMaxMpfrBits) + ")");
  }
  return UsageLine() +
         "\n\n"
         "Runs the benchmark kernel, A = tan(arctan(exp(ln(sqrt(A * A))))) + 1 from A = 1, in each\n"
         "arithmetic; reports how far A ends from N + 1 and how long a pass of N iterations takes.\n\n"
         "  --arith LIST      comma-separated arithmetics of this build: " +
         Joined(families) +
         "\n"
         "                    (default: " +
         Joined(AvailableArithmetics()) +
         ")\n"
         "  --iterations N    iterations per pass, 1.." +
         std::to_string(kMaxIterations) + " (default: " + std::to_string(kDefaultIterations) +
         ")\n"
         "  --passes P        timed passes per arithmetic, 1.." +
         std::to_string(kMaxPasses) + " (default: " + std::to_string(kDefaultPasses) +
         ")\n"
         "  --warmup W        untimed passes before them, 0.." +
         std::to_string(kMaxPasses) + " (default: " + std::to_string(kDefaultWarmup) +
         ")\n"
         "  --format F        table, csv, json or markdown (markdown with --steps) (default: table)\n"
         "  --output FILE     write the report to FILE (default: standard output)\n"
         "  --plot FILE.svg   also draw each arithmetic's error against the iteration (default: no plot)\n"
         "  --steps           instead of timing: each step's error in ulps against MPFR along the run, and\n"
         "                    its part of the final error, alone and replayed (default: off; --passes and\n"
         "                    --warmup unused)\n"
         "  --quiet           no progress line (default: a progress line on a terminal once a run has lasted a second)\n"
         "  --help            show this text and exit (default: off)\n"
         "  --version         show the version and exit (default: off)\n";
}

}  // namespace kluven::suite
