// Rows of cells set in columns for a fixed-width font.
#pragma once

#include <string>
#include <vector>

namespace kluven::suite {

// Each column as wide as its widest cell, two spaces between columns;
// `alignment` holds 'l' or 'r' per column (missing ones are 'r'). Trailing
// spaces are dropped.
std::string ColumnText(const std::vector<std::vector<std::string>>& rows, const std::string& alignment);

// `x` with the printf `format`.
std::string Printed(const char* format, double x);

}  // namespace kluven::suite
