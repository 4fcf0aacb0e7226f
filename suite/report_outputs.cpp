/*
 * Carries the report and the plot to their destinations in two calls: Open notes which files are
 * wanted and opens them, and Write relies on those flags.
 */
#include "suite/report_outputs.hpp"

#include "suite/base/quoted.hpp"
#include "suite/base/signal_cleanup.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kluven::suite {

int ReportOutputs::Open(const OutputPlan& plan, std::string& problem) {
  toFile_ = !plan.output.empty();
  plotWanted_ = !plan.plot.empty();
  // The flags are tested first, so an output that was not asked for is never opened.
  if ((toFile_ && !output_.Open(plan.output, problem)) || (plotWanted_ && !plot_.Open(plan.plot, problem))) {
    return 1;
  }
  if (toFile_ && plotWanted_ && plot_.SameFileAs(output_)) {
    problem = "--output " + Quoted(plan.output) + " and --plot " + Quoted(plan.plot) + " are the same file";
    return 2;
  }
  if (!toFile_ && plotWanted_ && plot_.IsOpenAs(STDOUT_FILENO)) {
    problem = "--plot " + Quoted(plan.plot) + " is standard output, where the report goes (give --output)";
    return 2;
  }
  return 0;
}

int ReportOutputs::Write(const std::string& report, const std::string& plot, std::string& problem) {
  // Both contents are written before either file is published, so a failed write publishes
  // neither.
  if ((plotWanted_ && !plot_.Write(plot, problem)) || (toFile_ && !output_.Write(report, problem))) {
    return 1;
  }
  {
    // Lives across both Publish calls and ends before standard output is written.
    const SignalsHeld held;
    if ((plotWanted_ && !plot_.Publish(problem)) || (toFile_ && !output_.Publish(problem))) {
      return 1;
    }
  }
  if (!toFile_ && !WriteAll(STDOUT_FILENO, report)) {
    problem = std::string("cannot write standard output: ") + std::strerror(errno);
    return 1;
  }
  return 0;
}

}  // namespace kluven::suite
