// Markdown for a document or a pull request: the run as a heading and a
// sentence, the host as a two-column table, the accuracy, time and
// comparison tables with figures right-aligned, and the warnings as a list.
#include "suite/report/format_markdown.hpp"
#include "suite/report/report_rows.hpp"

#include <string>

namespace kluven::suite {
namespace {

// A '|' in a cell would end it.
std::string Cell(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '|') {
      escaped += '\\';
    }
    escaped += c;
  }
  return escaped;
}

std::string Line(const std::vector<std::string>& cells) {
  std::string line = "|";
  for (const std::string& cell : cells) {
    line += ' ';
    line += Cell(cell);
    line += " |";
  }
  return line + "\n";
}

// The header, the alignment row (the first column left, the others right),
// then the rows.
std::string Table(const Rows& rows) {
  std::string text = Line(rows.front());
  text += "| --- |";
  for (std::size_t c = 1; c < rows.front().size(); ++c) {
    text += " ---: |";
  }
  text += "\n";
  for (std::size_t r = 1; r < rows.size(); ++r) {
    text += Line(rows[r]);
  }
  return text;
}

}  // namespace

std::string FormatMarkdown(const SuiteReport& report) {
  std::string text = "# kluven_suite " + report.version;
  text += "\n\n";
  text += RunSummary(report);
  text += ".\n\n";
  text += "| host | |\n| --- | --- |\n";
  for (const auto& [label, value] : HostLines(report)) {
    text += Line({label, value});
  }
  text += "\n## Accuracy\n\n";
  text += Table(AccuracyRows(report));
  text += "\n## Time\n\n";
  text += Table(TimeRows(report));
  const Rows comparison = ComparisonRows(report);
  if (!comparison.empty()) {
    text += "\n## Compared with ";
    text += report.baseline;
    text += "\n\n";
    text += Table(comparison);
  }
  if (!report.warnings.empty()) {
    text += "\n## Warnings\n\n";
    for (const Warning& w : report.warnings) {
      text += "- ";
      text += w.figure;
      text += "; ";
      text += w.advice;
      text += '\n';
    }
  }
  return text;
}

}  // namespace kluven::suite
