// The --steps table for people: the run and host, which step loses most in
// each arithmetic, then each arithmetic's steps one a row.
#include "suite/report/format_steps_table.hpp"

#include "suite/base/text_columns.hpp"
#include "suite/steps/steps_cells.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatStepsTable(const StepsReport& report) {
  std::string text = "kluven_suite " + report.version + " --steps: " + std::to_string(report.iterations);
  text += " iterations from 1, each step against MPFR at 2p + 30 bits\n";
  text += "processor  " + report.host.processor + "\n";
  text += "compiler   " + report.host.compiler + "\n";
  text += "build      " + report.host.buildType + ", flags " + report.host.buildFlags + "\n";
  text += "C library  " + report.host.cLibrary + "\n";
  text += "date       " + report.host.dateUtc + "\n";
  if (report.results.empty()) {
    return text;
  }
  text += '\n';
  text += ColumnText(SummaryRows(report), kSummaryAlignment);
  for (const ArithmeticSteps& r : report.results) {
    text += '\n';
    text += ArithmeticHeading(r);
    text += '\n';
    text += ColumnText(StepRows(r), kStepAlignment);
  }
  return text;
}

}  // namespace kluven::suite
