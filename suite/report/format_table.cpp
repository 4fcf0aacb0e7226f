// The aligned table for people: the run and host first, then the accuracy
// and the time of each arithmetic, and the comparison with a saved run when
// there is one; names left-aligned, figures right-aligned. The warnings are
// not part of it: the program writes them on standard error.
#include "suite/report/format_table.hpp"

#include "suite/base/text_columns.hpp"
#include "suite/report/report_rows.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace kluven::suite {

std::string FormatTable(const SuiteReport& report) {
  std::string text = "kluven_suite " + report.version + ": " + RunSummary(report) + "\n";
  for (const auto& [label, value] : HostLines(report)) {
    text += label;
    text.append(11 - std::min<std::size_t>(label.size(), 10), ' ');
    text += value;
    text += '\n';
  }
  text += '\n';
  text += ColumnText(AccuracyRows(report), "l");
  text += '\n';
  text += ColumnText(TimeRows(report), "l");
  const Rows comparison = ComparisonRows(report);
  if (!comparison.empty()) {
    text += "\ncompared with ";
    text += report.baseline;
    text += '\n';
    text += ColumnText(comparison, "l");
  }
  return text;
}

}  // namespace kluven::suite
