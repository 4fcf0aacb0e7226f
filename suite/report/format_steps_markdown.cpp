// The --steps report in Markdown: the run and host as a list, the summary
// table, a table per arithmetic, and the notes.
#include "suite/report/format_steps_markdown.hpp"
#include "suite/report/host_fields.hpp"
#include "suite/report/steps_rows.hpp"
#include "suite/report/text/markdown_text.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::string Cell(const std::string& text) { return markdown::Escaped(text, markdown::Escaping::Formatting); }

std::string Table(const Rows& rows, const std::string& alignment) {
  return markdown::Table(rows, alignment, markdown::Escaping::Formatting);
}

// A list item a line; the build flags as code, as given.
std::string HostList(const HostInfo& h) {
  std::string text;
  for (const auto& [label, value] : BuildLines(h)) {
    text += "- " + label + ": " + (label == "build" ? Cell(h.buildType) + ", flags `" + h.buildFlags + "`" : Cell(value));
    text += "\n";
  }
  return text;
}

}  // namespace

std::string FormatStepsMarkdown(const StepsReport& report) {
  std::string text = "## kluven_suite " + Cell(report.version) + " --steps: " + std::to_string(report.iterations);
  text += " iterations from 1\n\nEach step against MPFR at 2p + 30 bits.\n\n";
  text += HostList(report.host);
  if (!report.results.empty()) {
    text += '\n';
    text += Table(SummaryRows(report), kSummaryAlignment);
  }
  for (const ArithmeticSteps& r : report.results) {
    text += "\n### ";
    text += Cell(ArithmeticHeading(r)) + "\n\n";
    text += Table(StepRows(r), kStepAlignment);
  }
  for (const StepNote& note : report.notes) {
    text += "\nNote: ";
    text += Cell(note.arithmetic) + ": " + Cell(note.text) + "\n";
  }
  return text;
}

}  // namespace kluven::suite
