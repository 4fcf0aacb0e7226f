// The pieces of the suite's Markdown: table rows and tables of cells, their
// text escaped.
#pragma once

#include "suite/base/text_columns.hpp"

#include <string>

namespace kluven::suite::markdown {

// How much of a cell's text is escaped. The timing report escapes only the
// '|' that would end the cell; the --steps report also what would format
// it (\ * _ `), and writes a line end as a space.
enum class Escaping { CellEnd, Formatting };

std::string Escaped(const std::string& text, Escaping escaping);

// "| a | b |\n"
std::string TableRow(const suite::Row& cells, Escaping escaping);

// The header, the rule that aligns each column ('l' in `alignment` left,
// anything else or nothing right), then the other rows.
std::string Table(const Rows& rows, const std::string& alignment, Escaping escaping);

}  // namespace kluven::suite::markdown
