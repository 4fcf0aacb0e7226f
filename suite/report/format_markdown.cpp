// Markdown for a document or a pull request: the run as a heading and a
// sentence, the host as a two-column table, the accuracy, time and
// comparison tables with figures right-aligned, and the warnings as a list.
//
// The --steps report in Markdown: the run and host as a list, the summary
// table, a table per arithmetic, and the notes.
#include "suite/report/format_markdown.hpp"

#include "suite/report/host_fields.hpp"
#include "suite/report/steps_rows.hpp"
#include "suite/report/text/markdown_text.hpp"
#include "suite/report/timing_rows.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

constexpr markdown::Escaping kTimingEscaping = markdown::Escaping::CellEnd;

std::string TimingTable(const Rows& rows) { return markdown::Table(rows, "l", kTimingEscaping); }

std::string StepsCell(const std::string& text) { return markdown::Escaped(text, markdown::Escaping::Formatting); }

std::string StepsTable(const Rows& rows, const std::string& alignment) {
  return markdown::Table(rows, alignment, markdown::Escaping::Formatting);
}

// A list item a line; the build flags as code, as given.
std::string HostList(const HostInfo& h) {
  std::string text;
  for (const auto& [label, value] : BuildLines(h)) {
    text += "- " + label + ": " +
            (label == "build" ? StepsCell(h.buildType) + ", flags `" + h.buildFlags + "`" : StepsCell(value));
    text += "\n";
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
  for (const auto& [label, value] : HostAndTimingLines(report)) {
    text += markdown::TableRow({label, value}, kTimingEscaping);
  }
  text += "\n## Accuracy\n\n";
  text += TimingTable(AccuracyRows(report));
  text += "\n## Time\n\n";
  text += TimingTable(TimeRows(report));
  const Rows comparison = ComparisonRows(report);
  if (!comparison.empty()) {
    text += "\n## Compared with ";
    text += ComparedWith(report);
    text += "\n\n";
    text += TimingTable(comparison);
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

std::string FormatMarkdown(const StepsReport& report) {
  std::string text = "## kluven_suite " + StepsCell(report.version) + " --steps: " + std::to_string(report.iterations);
  text += " iterations from 1\n\nEach step against MPFR at 2p + 30 bits.\n\n";
  text += HostList(report.host);
  if (!report.results.empty()) {
    text += '\n';
    text += StepsTable(SummaryRows(report), kSummaryAlignment);
  }
  for (const ArithmeticSteps& r : report.results) {
    text += "\n### ";
    text += StepsCell(ArithmeticHeading(r)) + "\n\n";
    text += StepsTable(StepRows(r), kStepAlignment);
  }
  for (const StepNote& note : report.notes) {
    text += "\nNote: ";
    text += StepsCell(note.arithmetic) + ": " + StepsCell(note.text) + "\n";
  }
  return text;
}

}  // namespace kluven::suite
