// The --steps report in Markdown: the run and host as a list, the summary
// table, a table per arithmetic, and the notes.
#include "suite/report/format_steps_markdown.hpp"
#include "suite/steps/steps_cells.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

// A cell's text with the characters that would end it or format it escaped.
std::string Cell(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    // The backslash is escaped too; otherwise one in the text would pair with the one added here.
    // For example, a|b becomes a\|b.
    if (c == '|' || c == '\\' || c == '*' || c == '_' || c == '`') {
      escaped += '\\';
    }
    // A table row must stay on one line, so a line break turns into a space.
    escaped += c == '\n' ? ' ' : c;
  }
  return escaped;
}

// rows[0] is the header: the alignment rule is built along with each row but written only after
// that one, as Markdown requires. No rows give an empty string.
std::string Table(const std::vector<Cells>& rows, const std::string& alignment) {
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line = "|";
    std::string rule = "|";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      line += ' ';
      line += Cell(rows[r][c]);
      line += " |";
      // Columns past the end of alignment are right-aligned: "l" with three columns gives ---
      // once, then ---: twice.
      rule += c < alignment.size() && alignment[c] == 'l' ? " --- |" : " ---: |";
    }
    text += line + "\n";
    if (r == 0) {
      text += rule + "\n";
    }
  }
  return text;
}

}  // namespace

std::string FormatStepsMarkdown(const StepsReport& report) {
  const HostInfo& h = report.host;
  std::string text = "## kluven_suite " + Cell(report.version) + " --steps: " + std::to_string(report.iterations);
  text += " iterations from 1\n\nEach step against MPFR at 2p + 30 bits.\n\n";
  text += "- processor: " + Cell(h.processor) + "\n";
  text += "- compiler: " + Cell(h.compiler) + "\n";
  // The flags go in unescaped because backslashes inside a code span would be shown as they are.
  text += "- build: " + Cell(h.buildType) + ", flags `" + h.buildFlags + "`\n";
  text += "- C library: " + Cell(h.cLibrary) + "\n";
  text += "- date: " + Cell(h.dateUtc) + "\n";
  if (!report.results.empty()) {
    // This blank line ends the list above; without it the table's first line would be taken as
    // part of the last item.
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
