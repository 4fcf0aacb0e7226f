// The program around the suite: bad input is status 2 with nothing
// written; a report that cannot be written whole is status 1 with no
// partial file left under the name given.
#include "suite/clock.hpp"
#include "suite/compare.hpp"
#include "suite/options.hpp"
#include "suite/pending_file.hpp"
#include "suite/progress.hpp"
#include "suite/run_suite.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#ifndef KLUVEN_SUITE_VERSION
#define KLUVEN_SUITE_VERSION "unknown"
#endif

namespace kluven::suite {
namespace {

constexpr const char* kProgram = "kluven_suite";

int Fail(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
  return 1;
}

// A closed pipe is then an error from write (EPIPE), not the end of the
// process.
void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

int WriteStandardOutput(const std::string& text) {
  if (!WriteAll(STDOUT_FILENO, text)) {
    return Fail(std::string("cannot write standard output: ") + std::strerror(errno));
  }
  return 0;
}

std::string Rendered(const SuiteReport& report, Format format) {
  switch (format) {
    case Format::Csv:
      return FormatCsv(report);
    case Format::Json:
      return FormatJson(report);
    case Format::Markdown:
      return FormatMarkdown(report);
    case Format::GbenchJson:
      return FormatGbenchJson(report);
    case Format::Table:
      break;
  }
  return FormatTable(report);
}

// The saved report that --compare names, read before the run so that a bad
// one is known at once.
bool LoadBaseline(const std::string& path, SavedRun& run, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    problem = "--compare: cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  if (!ReadSavedRun(text.str(), run, problem)) {
    problem = "--compare: '" + path + "': " + problem;
    return false;
  }
  return true;
}

// Status 3: --fail-on-slowdown, and an arithmetic was significantly slower.
constexpr int kSlowerStatus = 3;

}  // namespace

int SuiteMain(int argc, char** argv) {
  IgnoreBrokenPipes();
  const ParsedOptions parsed = ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "%s: %s\n%s\n", kProgram, parsed.problem.c_str(), UsageLine().c_str());
    return 2;
  }
  const SuiteOptions& options = *parsed.options;
  if (options.help) {
    return WriteStandardOutput(HelpText());
  }
  if (options.version) {
    return WriteStandardOutput(std::string(kProgram) + " " + KLUVEN_SUITE_VERSION + "\n");
  }

  SavedRun baseline;
  std::string baselineProblem;
  if (!options.compare.empty() && !LoadBaseline(options.compare, baseline, baselineProblem)) {
    std::fprintf(stderr, "%s: %s\n%s\n", kProgram, baselineProblem.c_str(), UsageLine().c_str());
    return 2;
  }

  // Both files are made before the run, so that one that cannot be is
  // known at once.
  std::string problem;
  PendingFile output;
  PendingFile plot;
  if ((!options.output.empty() && !output.Open(options.output, problem)) ||
      (!options.plot.empty() && !plot.Open(options.plot, problem))) {
    return Fail(problem);
  }

  SteadyClock clock;
  SuiteReport report = RunSuite(options, !options.quiet && StandardErrorIsTerminal(), clock);
  if (!options.compare.empty()) {
    report.baseline = options.compare;
    report.comparisons = CompareRuns(baseline, report.results, report.seed);
  }
  const std::string text = Rendered(report, options.format);
  if ((!options.plot.empty() && !plot.Write(PlotSvg(report), problem)) ||
      (!options.output.empty() && !output.Write(text, problem)) ||
      (!options.plot.empty() && !plot.Publish(problem)) ||
      (!options.output.empty() && !output.Publish(problem))) {
    return Fail(problem);
  }
  const int status = options.output.empty() ? WriteStandardOutput(text) : 0;
  // After the report, and only with it: they are about its figures.
  if (status == 0) {
    std::fputs(WarningLines(report.warnings).c_str(), stderr);
  }
  return status == 0 && options.failOnSlowdown && AnySlower(report.comparisons) ? kSlowerStatus : status;
}

}  // namespace kluven::suite
