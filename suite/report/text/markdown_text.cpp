/*
 * Turns rows of cells into a Markdown table: Table sends each row through TableRow, which sends
 * each cell through Escaped, with one Escaping choice handed down all the way. The first row is
 * the header and sets the number of columns in the rule below it.
 */
#include "suite/report/text/markdown_text.hpp"

#include <string_view>

namespace kluven::suite::markdown {

std::string Escaped(const std::string& text, Escaping escaping) {
  const std::string_view special = escaping == Escaping::CellEnd ? "|" : "|\\*_`";
  std::string escaped;
  for (const char c : text) {
    if (special.find(c) != std::string_view::npos) {
      escaped += '\\';
    }
    escaped += c == '\n' && escaping == Escaping::Formatting ? ' ' : c;
  }
  return escaped;
}

std::string TableRow(const suite::Row& cells, Escaping escaping) {
  std::string line = "|";
  for (const std::string& cell : cells) {
    line += ' ';
    line += Escaped(cell, escaping);
    line += " |";
  }
  return line + "\n";
}

std::string Table(const Rows& rows, const std::string& alignment, Escaping escaping) {
  if (rows.empty()) {
    return "";
  }
  std::string rule = "|";
  for (std::size_t c = 0; c < rows.front().size(); ++c) {
    // The length is tested first because alignment may be shorter than the header.
    rule += c < alignment.size() && alignment[c] == 'l' ? " --- |" : " ---: |";
  }
  std::string text = TableRow(rows.front(), escaping) + rule + "\n";
  for (std::size_t r = 1; r < rows.size(); ++r) {
    text += TableRow(rows[r], escaping);
  }
  return text;
}

}  // namespace kluven::suite::markdown
