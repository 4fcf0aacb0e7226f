/*
 * Joins cells into one comma-separated line, passing each through Cell, which adds quotes only
 * when the text needs them.
 */
#include "suite/report/text/csv_text.hpp"

namespace kluven::suite::csv {
namespace {

std::string Cell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace

std::string Line(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Testing the index, not whether line is empty, keeps a leading empty cell: {"", "b"} gives
    // ",b".
    if (i > 0) {
      line += ',';
    }
    line += Cell(cells[i]);
  }
  line += '\n';
  return line;
}

}  // namespace kluven::suite::csv
