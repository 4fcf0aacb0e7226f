/*
 * Builds SVG elements as strings, one per line, for the caller to join; every coordinate passes
 * through the same one-decimal formatting, and only the visible text is escaped.
 */
#include "suite/svg_text.hpp"

#include <cstdio>

namespace kluven::suite::svg {

std::string Fixed(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

// Each input character is replaced once, so the ampersand of an inserted entity is not escaped
// again: a<b becomes a&lt;b.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// `anchor` and `extra` go in as they are, so they must already be valid attribute text.
std::string Text(double x, double y, const std::string& anchor, const std::string& text, const std::string& extra) {
  return "<text x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
         Escaped(text) + "</text>\n";
}

// The space before `style` is added here, unlike `extra` in Text, which brings its own.
std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + Fixed(x1) + "\" y1=\"" + Fixed(y1) + "\" x2=\"" + Fixed(x2) + "\" y2=\"" + Fixed(y2) +
         "\" " + style + "/>\n";
}

std::string Rect(double x, double y, double width, double height, const std::string& style) {
  return "<rect x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\" width=\"" + Fixed(width) + "\" height=\"" +
         Fixed(height) + "\" " + style + "/>\n";
}

}  // namespace kluven::suite::svg
