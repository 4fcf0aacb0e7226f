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
#include "suite/measure/saved_report.hpp"
#include "suite/measure/timed_run.hpp"
#include "suite/measure/warnings.hpp"
#include "suite/options.hpp"
#include "suite/report/format_csv.hpp"
#include "suite/report/format_gbench_json.hpp"
#include "suite/report/format_json.hpp"
#include "suite/report/format_markdown.hpp"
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
#include <type_traits>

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

// Either report in `format`; Google Benchmark's JSON is for timing only
// (ParseOptions refuses it with --steps).
template <class Report>
std::string Rendered(const Report& report, Format format) {
  switch (format) {
    case Format::Csv:
      return FormatCsv(report);
    case Format::Json:
      return FormatJson(report);
    case Format::Markdown:
      return FormatMarkdown(report);
    case Format::GbenchJson:
      if constexpr (std::is_same_v<Report, SuiteReport>) {
        return FormatGbenchJson(report);
      }
      break;
    case Format::Table:
      break;
  }
  return FormatTable(report);
}

// The saved report that --compare names, read before the run so that a bad
// one is known at once.
bool LoadBaseline(const std::string& path, std::int32_t iterations, SuiteReport& run, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    problem = "--compare: cannot read " + Quoted(path) + ": " + std::strerror(errno);
    return false;
  }
  if (!ReadReport(text.str(), run, problem)) {
    problem = "--compare: " + Quoted(path) + ": " + problem;
    return false;
  }
  if (const std::string refusal = BaselineRefusal(run, iterations); !refusal.empty()) {
    problem = "--compare: " + Quoted(path) + ": " + refusal;
    return false;
  }
  return true;
}

// This program, for its children: where /proc says it is, else as started.
std::string SelfPath(const char* started) {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string(started);
}

// Status 3: --fail-on-slowdown, and an arithmetic was significantly slower.
constexpr int kSlowerStatus = 3;
// Status 4: the clock never advanced, so the report holds no times.
constexpr int kStalledClockStatus = 4;

struct RunOutput {
  std::string report;
  std::string plot;      // when a plot is wanted
  std::string notes;     // for standard error, before the report
  std::string warnings;  // for standard error, once the report is written: they are about its figures
  int status = 0;        // once everything is written
};

int TimedStatus(const OutputPlan& output, const SuiteReport& report) {
  if (report.clockStalled) {
    return kStalledClockStatus;
  }
  return output.failOnSlowdown && AnySlower(report.comparisons) ? kSlowerStatus : 0;
}

bool RunTimedMode(const TimingPlan& timing, const OutputPlan& output, bool progressWanted, const std::string& self,
                  const SuiteReport* baseline, RunOutput& run, std::string& problem) {
  HostChildRunner runner;
  SuiteReport report;
  if (!RunTimed(timing, output, progressWanted, runner, self, baseline, report, problem)) {
    run.status = runner.FailedStatus();
    run.warnings = runner.FailedError();
    return false;
  }
  run = {Rendered(report, output.format), output.plot.empty() ? "" : PlotSvg(report), "", WarningLines(report.warnings),
         TimedStatus(output, report)};
  return true;
}

RunOutput RunStepsMode(const StepsPlan& steps, const OutputPlan& output, bool progressWanted) {
  const StepsReport report = RunSteps(steps, progressWanted);
  return {Rendered(report, output.format), output.plot.empty() ? "" : PlotStepsSvg(report),
          output.format == Format::Table ? NoteLines(report) : "", "", 0};
}

}  // namespace

int SuiteMain(int argc, char** argv) {
  IgnoreBrokenPipes();
  InstallSignalCleanup();
  const ParsedOptions parsed = ParseOptions(argc, argv);
  if (!parsed.plan) {
    return BadInput(parsed.problem);
  }
  const SuitePlan& plan = *parsed.plan;
  if (plan.task == Task::Help) {
    return WriteStandardOutput(HelpText());
  }
  if (plan.task == Task::Version) {
    return WriteStandardOutput(std::string(kProgram) + " " + KLUVEN_SUITE_VERSION + "\n");
  }

  SuiteReport baseline;
  std::string problem = ProcessesProblem(plan.timing);
  const bool compared = !plan.output.baseline.empty();
  if (!problem.empty() || (compared && !LoadBaseline(plan.output.baseline, plan.timing.iterations, baseline, problem))) {
    return BadInput(problem);
  }
  ReportOutputs outputs;
  if (const int status = outputs.Open(plan.output, problem); status != 0) {
    return status == 2 ? BadInput(problem) : Fail(problem);
  }
  const bool progressWanted = plan.output.progress && StandardErrorIsTerminal();
  RunOutput run;
  if (plan.task == Task::Steps) {
    run = RunStepsMode(plan.steps, plan.output, progressWanted);
  } else if (!RunTimedMode(plan.timing, plan.output, progressWanted, SelfPath(argv[0]), compared ? &baseline : nullptr,
                           run, problem)) {
    // A child that ended with its own status ends the run as it would have alone.
    if (run.status != 0) {
      std::fputs(run.warnings.c_str(), stderr);
      return run.status;
    }
    return Fail(problem);
  }
  std::fputs(run.notes.c_str(), stderr);
  if (outputs.Write(run.report, run.plot, problem) != 0) {
    return Fail(problem);
  }
  std::fputs(run.warnings.c_str(), stderr);
  return run.status;
}

}  // namespace kluven::suite
