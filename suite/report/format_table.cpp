// The aligned table for people: the run and host first, then the accuracy
// and the time of each arithmetic, and the comparison with a saved run when
// there is one; names left-aligned, figures right-aligned. The warnings are
// not part of it: the program writes them on standard error.
//
// The --steps table for people: the run and host, which step loses most in
// each arithmetic, then each arithmetic's steps one a row.
#include "suite/report/format_table.hpp"

#include "suite/base/text_columns.hpp"
#include "suite/report/host_fields.hpp"
#include "suite/report/steps_rows.hpp"
#include "suite/report/timing_rows.hpp"
#include "suite/steps/steps_report.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace kluven::suite {

std::string FormatTable(const SuiteReport& report) {
  std::string text = "kluven_suite " + report.version + ": " + RunSummary(report) + "\n";
  text += LabelledText(HostAndTimingLines(report));
  text += '\n';
  text += ColumnText(AccuracyRows(report), "l");
  text += '\n';
  text += ColumnText(TimeRows(report), "l");
  const Rows comparison = ComparisonRows(report);
  if (!comparison.empty()) {
    text += "\ncompared with ";
    text += ComparedWith(report);
    text += '\n';
    text += ColumnText(comparison, "l");
  }
  return text;
}

std::string FormatTable(const StepsReport& report) {
  std::string text = "kluven_suite " + report.version + " --steps: " + std::to_string(report.iterations);
  text += " iterations from 1, each step against MPFR at 2p + 30 bits\n";
  text += LabelledText(BuildLines(report.host));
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
