// Rows of cells set in columns for a fixed-width font.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;  // the first row is the header

// Each column as wide as its widest cell, two spaces between columns;
// `alignment` holds 'l' or 'r' per column (missing ones are 'r'). Trailing
// spaces are dropped.
std::string ColumnText(const Rows& rows, const std::string& alignment);

// {"processor", "AMD EPYC (x86_64)"}, ...
using LabelledLines = std::vector<std::pair<std::string, std::string>>;

// Each label in a column of 11 (and a space after a longer one), then its text.
std::string LabelledText(const LabelledLines& lines);

}  // namespace kluven::suite
