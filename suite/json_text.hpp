// Pieces of JSON text for the report writers: escaped strings, objects of
// members whose values are already JSON, arrays.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {

using Members = std::vector<std::pair<std::string, std::string>>;

inline constexpr int kOneLine = -1;

std::string JsonString(const std::string& text);
// One member a line at nesting depth `depth`, or all on one line.
std::string JsonObject(const Members& members, int depth);
// Items one a line at `depth`.
std::string JsonArray(const std::vector<std::string>& items, int depth);
// Numbers on one line, 17 significant digits each.
std::string JsonNumbers(const std::vector<double>& numbers);

}  // namespace kluven::suite
