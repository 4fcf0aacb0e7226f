/*
 * Builds JSON text from the inside out: String and Number make the leaf values, and Object and
 * Array wrap finished values without checking or escaping them. A nested value must therefore be
 * complete, and laid out for the depth at which it will stand, before it is passed to its parent.
 */
#include "suite/report/text/json_text.hpp"

#include "suite/arithmetics/exact_number.hpp"

#include <cmath>
#include <cstdio>

namespace kluven::suite::json {

std::string String(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be taken for
    // control characters; as it is, UTF-8 text is copied unchanged.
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

std::string Number(std::optional<double> x) { return x && std::isfinite(*x) ? ExactNumber(*x) : "null"; }

namespace {

std::string Indent(int depth) { return std::string(2 * static_cast<std::size_t>(depth), ' '); }

}  // namespace

std::string Object(const Members& members, int depth) {
  // kOneLine is -1, which Indent would turn into a huge length, so it is tested before each call.
  const std::string indent = depth == kOneLine ? "" : Indent(depth);
  const std::string open = depth == kOneLine ? "{" : "{\n" + indent + "  ";
  const std::string between = depth == kOneLine ? ", " : ",\n" + indent + "  ";
  const std::string close = depth == kOneLine ? "}" : "\n" + indent + "}";
  std::string text = open;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      text += between;
    }
    text += String(members[i].first);
    text += ": ";
    text += members[i].second;
  }
  text += close;
  return text;
}

// Elements stand one level deeper than the closing bracket: at depth 1 they get four spaces and
// the bracket two.
std::string Array(const std::vector<std::string>& values, int depth) {
  if (values.empty()) {
    return "[]";
  }
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += (i == 0 ? "\n" : ",\n") + Indent(depth + 1) + values[i];
  }
  return text + "\n" + Indent(depth) + "]";
}

std::string Numbers(const std::vector<double>& numbers) {
  std::string text = "[";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    text += (i == 0 ? "" : ", ") + Number(numbers[i]);
  }
  return text + "]";
}

}  // namespace kluven::suite::json
