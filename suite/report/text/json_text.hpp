// The pieces of the suite's JSON: strings escaped, numbers with the 17
// significant digits that give back the double, null for a figure that is
// absent or not finite, objects one member a line or all on one.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kluven::suite::json {

std::string String(const std::string& text);
std::string Number(std::optional<double> x);

using Members = std::vector<std::pair<std::string, std::string>>;

constexpr int kOneLine = -1;

// An object of the members, each value already JSON: one member a line at
// nesting depth `depth`, or all on one line.
std::string Object(const Members& members, int depth);

// An array of values already JSON, one a line at nesting depth `depth`.
std::string Array(const std::vector<std::string>& values, int depth);

// Numbers on one line, 17 significant digits each (null where not finite).
std::string Numbers(const std::vector<double>& numbers);

}  // namespace kluven::suite::json
