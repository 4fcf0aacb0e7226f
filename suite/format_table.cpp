// The aligned table for people: the run and host first, then the accuracy
// and the time of each arithmetic, and the comparison with a saved run when
// there is one; names left-aligned, figures right-aligned. The warnings are
// not part of it: the program writes them on standard error.
#include "suite/report.hpp"
#include "suite/report_rows.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace kluven::suite {
namespace {

// The columns joined with two spaces, each padded to its widest cell; the
// first column is left-aligned, the others right-aligned.
std::string AlignedRows(const Rows& rows) {
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      widths[c] = std::max(widths[c], row[c].size());
    }
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string padding(widths[c] - row[c].size(), ' ');
      line += c == 0 ? row[c] + padding : "  " + padding + row[c];
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::string FormatTable(const SuiteReport& report) {
  std::string text = "kluven_suite " + report.version + ": " + RunSummary(report) + "\n";
  for (const auto& [label, value] : HostLines(report)) {
    text += label;
    text.append(11 - std::min<std::size_t>(label.size(), 10), ' ');
    text += value;
    text += '\n';
  }
  text += '\n';
  text += AlignedRows(AccuracyRows(report));
  text += '\n';
  text += AlignedRows(TimeRows(report));
  const Rows comparison = ComparisonRows(report);
  if (!comparison.empty()) {
    text += "\ncompared with ";
    text += report.baseline;
    text += '\n';
    text += AlignedRows(comparison);
  }
  return text;
}

}  // namespace kluven::suite
