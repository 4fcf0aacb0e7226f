/*
 * Builds JSON as strings from the inside out: values become JSON text first and are then joined
 * into objects and arrays. Inner text is inserted unchanged, so the caller must build each piece
 * with the depth at which it will stand.
 */
#include "suite/json_text.hpp"

#include "suite/exact_number.hpp"

#include <cstdio>

namespace kluven::suite {

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass the test for
    // control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string JsonObject(const Members& members, int depth) {
  // At depth 1 the closing brace is indented by two spaces and the members by four.
  const std::string indent = depth == kOneLine ? "" : std::string(2 * static_cast<std::size_t>(depth), ' ');
  const std::string open = depth == kOneLine ? "{" : "{\n" + indent + "  ";
  const std::string between = depth == kOneLine ? ", " : ",\n" + indent + "  ";
  const std::string close = depth == kOneLine ? "}" : "\n" + indent + "}";
  std::string text = open;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      text += between;
    }
    text += JsonString(members[i].first);
    text += ": ";
    text += members[i].second;
  }
  text += close;
  return text;
}

std::string JsonArray(const std::vector<std::string>& items, int depth) {
  if (items.empty()) {
    return "[]";
  }
  // The depth must not be negative here: kOneLine is for objects only.
  const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "\n" : ",\n") + indent + "  " + items[i];
  }
  return text + "\n" + indent + "]";
}

std::string JsonNumbers(const std::vector<double>& numbers) {
  std::string text = "[";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    text += (i == 0 ? "" : ", ") + ExactNumber(numbers[i]);
  }
  return text + "]";
}

}  // namespace kluven::suite
