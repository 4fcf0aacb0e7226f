// A line of CSV (RFC 4180): cells that hold a comma, quote or line end are
// quoted, their quotes doubled.
#pragma once

#include <string>
#include <vector>

namespace kluven::suite::csv {

std::string Line(const std::vector<std::string>& cells);

}  // namespace kluven::suite::csv
