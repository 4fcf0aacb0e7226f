// Markdown for a document or a pull request: the run as a heading and a
// sentence, the host as a two-column table, the accuracy, time and
// comparison tables with figures right-aligned, and the warnings as a list.
#include "suite/report/format_markdown.hpp"
#include "suite/report/text/markdown_text.hpp"
#include "suite/report/timing_rows.hpp"

#include <string>

namespace kluven::suite {
namespace {

constexpr markdown::Escaping kEscaping = markdown::Escaping::CellEnd;

std::string Table(const Rows& rows) { return markdown::Table(rows, "l", kEscaping); }

}  // namespace

std::string FormatMarkdown(const SuiteReport& report) {
  std::string text = "# kluven_suite " + report.version;
  text += "\n\n";
  text += RunSummary(report);
  text += ".\n\n";
  text += "| host | |\n| --- | --- |\n";
  for (const auto& [label, value] : HostAndTimingLines(report)) {
    text += markdown::TableRow({label, value}, kEscaping);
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
