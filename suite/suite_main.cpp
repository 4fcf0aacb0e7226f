// The program around the suite: bad input is status 2 with nothing
// written; a report that cannot be written whole is status 1 with no
// partial file left under the name given; SIGINT, SIGTERM and SIGHUP leave
// nothing of the run behind.
#include "suite/suite_main.hpp"

#include "suite/base/clock.hpp"
#include "suite/base/pending_file.hpp"
#include "suite/base/progress.hpp"
#include "suite/base/quoted.hpp"
#include "suite/base/signal_cleanup.hpp"
#include "suite/measure/compare.hpp"
#include "suite/measure/run_suite.hpp"
#include "suite/measure/warnings.hpp"
#include "suite/options.hpp"
#include "suite/report/format_csv.hpp"
#include "suite/report/format_gbench_json.hpp"
#include "suite/report/format_json.hpp"
#include "suite/report/format_markdown.hpp"
#include "suite/report/format_steps_csv.hpp"
#include "suite/report/format_steps_json.hpp"
#include "suite/report/format_steps_markdown.hpp"
#include "suite/report/format_steps_table.hpp"
#include "suite/report/format_table.hpp"
#include "suite/report/plot_steps_svg.hpp"
#include "suite/report/plot_svg.hpp"
#include "suite/report_outputs.hpp"
#include "suite/steps/run_steps.hpp"
#include "suite/steps/step_analysis.hpp"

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

int BadInput(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n%s\n", kProgram, problem.c_str(), UsageLine().c_str());
  return 2;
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
    problem = "--compare: cannot read " + Quoted(path) + ": " + std::strerror(errno);
    return false;
  }
  if (!ReadSavedRun(text.str(), run, problem)) {
    problem = "--compare: " + Quoted(path) + ": " + problem;
    return false;
  }
  return true;
}

// Status 3: --fail-on-slowdown, and an arithmetic was significantly slower.
constexpr int kSlowerStatus = 3;

std::string RenderedSteps(const StepsReport& report, Format format) {
  switch (format) {
    case Format::Csv:
      return FormatStepsCsv(report);
    case Format::Json:
      return FormatStepsJson(report);
    case Format::Markdown:
      return FormatStepsMarkdown(report);
    case Format::GbenchJson:  // not with --steps (ParseOptions)
    case Format::Table:
      break;
  }
  return FormatStepsTable(report);
}

struct RunOutput {
  std::string report;
  std::string plot;      // when a plot is wanted
  std::string notes;     // for standard error, before the report
  std::string warnings;  // for standard error, once the report is written: they are about its figures
  int status = 0;        // once everything is written
};

RunOutput RunTimedMode(const SuiteOptions& options, bool progressWanted, const SavedRun& baseline) {
  SteadyClock clock;
  SuiteReport report = RunSuite(options, progressWanted, clock);
  if (!options.compare.empty()) {
    report.baseline = options.compare;
    report.comparisons = CompareRuns(baseline, report.results, report.seed);
  }
  return {Rendered(report, options.format), options.plot.empty() ? "" : PlotSvg(report), "",
          WarningLines(report.warnings), options.failOnSlowdown && AnySlower(report.comparisons) ? kSlowerStatus : 0};
}

RunOutput RunStepsMode(const SuiteOptions& options, bool progressWanted) {
  const StepsReport report = RunSteps(options, progressWanted);
  return {RenderedSteps(report, options.format), options.plot.empty() ? "" : PlotStepsSvg(report),
          options.format == Format::Table ? NoteLines(report) : "", "", 0};
}

}  // namespace

int SuiteMain(int argc, char** argv) {
  IgnoreBrokenPipes();
  InstallSignalCleanup();
  const ParsedOptions parsed = ParseOptions(argc, argv);
  if (!parsed.options) {
    return BadInput(parsed.problem);
  }
  const SuiteOptions& options = *parsed.options;
  if (options.help) {
    return WriteStandardOutput(HelpText());
  }
  if (options.version) {
    return WriteStandardOutput(std::string(kProgram) + " " + KLUVEN_SUITE_VERSION + "\n");
  }

  SavedRun baseline;
  std::string problem;
  if (!options.compare.empty() && !LoadBaseline(options.compare, baseline, problem)) {
    return BadInput(problem);
  }
  ReportOutputs outputs;
  if (const int status = outputs.Open(options, problem); status != 0) {
    return status == 2 ? BadInput(problem) : Fail(problem);
  }
  const bool progressWanted = !options.quiet && StandardErrorIsTerminal();
  const RunOutput run =
      options.steps ? RunStepsMode(options, progressWanted) : RunTimedMode(options, progressWanted, baseline);
  std::fputs(run.notes.c_str(), stderr);
  if (outputs.Write(run.report, run.plot, problem) != 0) {
    return Fail(problem);
  }
  std::fputs(run.warnings.c_str(), stderr);
  return run.status;
}

}  // namespace kluven::suite
