/*
 * Sets text for a fixed-width font, either as a table of padded columns or as labelled lines.
 */
#include "suite/base/text_columns.hpp"

#include <algorithm>

namespace kluven::suite {

std::string ColumnText(const Rows& rows, const std::string& alignment) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length: the list grows to the longest row so far and does not shrink for
    // a shorter one.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t c = 0; c < row.size(); ++c) {
      widths[c] = std::max(widths[c], row[c].size());
    }
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string padding(widths[c] - row[c].size(), ' ');
      const bool left = c < alignment.size() && alignment[c] == 'l';
      line += (c == 0 ? "" : "  ") + (left ? row[c] + padding : padding + row[c]);
    }
    // On a line of spaces alone the search gives npos, and npos + 1 is 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

std::string LabelledText(const LabelledLines& lines) {
  std::string text;
  for (const auto& [label, value] : lines) {
    text += label;
    // A label of 4 gets 7 spaces, one of 10 or more gets 1; the min keeps the unsigned subtraction
    // from wrapping.
    text.append(11 - std::min<std::size_t>(label.size(), 10), ' ');
    text += value;
    text += '\n';
  }
  return text;
}

}  // namespace kluven::suite
