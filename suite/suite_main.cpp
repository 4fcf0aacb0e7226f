// The program around the suite: bad input is status 2 with nothing
// written; a report that cannot be written whole is status 1 with no
// partial file left under the name given.
#include "suite/options.hpp"
#include "suite/pending_file.hpp"
#include "suite/progress.hpp"
#include "suite/run_suite.hpp"
#include "suite/step_analysis.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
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
    case Format::Markdown:  // only with --steps (ParseOptions)
    case Format::Table:
      break;
  }
  return FormatTable(report);
}

std::string RenderedSteps(const StepsReport& report, Format format) {
  switch (format) {
    case Format::Csv:
      return FormatStepsCsv(report);
    case Format::Json:
      return FormatStepsJson(report);
    case Format::Markdown:
      return FormatStepsMarkdown(report);
    case Format::Table:
      break;
  }
  return FormatStepsTable(report);
}

struct RunOutput {
  std::string report;
  std::string plot;   // when a plot is wanted
  std::string notes;  // for standard error
};

RunOutput RunTimedMode(const SuiteOptions& options, bool progressWanted) {
  const SuiteReport report = RunSuite(options, progressWanted);
  return {Rendered(report, options.format), options.plot.empty() ? "" : PlotSvg(report), ""};
}

RunOutput RunStepsMode(const SuiteOptions& options, bool progressWanted) {
  const StepsReport report = RunSteps(options, progressWanted);
  return {RenderedSteps(report, options.format), options.plot.empty() ? "" : PlotStepsSvg(report),
          options.format == Format::Table ? NoteLines(report) : ""};
}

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

  // Both files are made before the run, so that one that cannot be is
  // known at once.
  std::string problem;
  PendingFile output;
  PendingFile plot;
  if ((!options.output.empty() && !output.Open(options.output, problem)) ||
      (!options.plot.empty() && !plot.Open(options.plot, problem))) {
    return Fail(problem);
  }

  const bool progressWanted = !options.quiet && StandardErrorIsTerminal();
  const RunOutput run = options.steps ? RunStepsMode(options, progressWanted) : RunTimedMode(options, progressWanted);
  const std::string& text = run.report;
  std::fputs(run.notes.c_str(), stderr);
  if ((!options.plot.empty() && !plot.Write(run.plot, problem)) ||
      (!options.output.empty() && !output.Write(text, problem)) ||
      (!options.plot.empty() && !plot.Publish(problem)) ||
      (!options.output.empty() && !output.Publish(problem))) {
    return Fail(problem);
  }
  return options.output.empty() ? WriteStandardOutput(text) : 0;
}

}  // namespace kluven::suite
