/*
 * Builds SVG elements as strings and finds the powers of ten that a logarithmic axis must cover.
 * The functions share no state. Coordinates pass through SvgNumber, and SvgText escapes its
 * content, but anchor, extra and style go in verbatim, so callers must pass valid attribute text.
 */
#include "suite/svg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace kluven::suite {

std::string SvgNumber(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

std::string SvgEscaped(const std::string& text) {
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

std::string SvgText(double x, double y, const std::string& anchor, const std::string& text, const std::string& extra) {
  return "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
         SvgEscaped(text) + "</text>\n";
}

Decades DecadesSpanned(const std::vector<const std::vector<double>*>& series, Decades none) {
  double smallest = INFINITY;
  double largest = 0;
  for (const std::vector<double>* values : series) {
    for (const double x : *values) {
      // A logarithm needs a positive finite value; NaN fails the first comparison.
      if (x > 0 && std::isfinite(x)) {
        smallest = std::min(smallest, x);
        largest = std::max(largest, x);
      }
    }
  }
  if (largest == 0) {
    return none;
  }
  // Values from 3 to 250 have logarithms of about 0.48 and 2.40, so the axis runs from 0 to 3.
  Decades d{static_cast<int>(std::floor(std::log10(smallest))), static_cast<int>(std::ceil(std::log10(largest)))};
  // If every value is 100, both ends are 2; high becomes 3, so the axis has a width to divide by.
  d.high = std::max(d.high, d.low + 1);
  return d;
}

std::string SvgColour(std::size_t i) {
  const char* const colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                                 "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  // Index 10 wraps round to the first colour.
  return colours[i % std::size(colours)];
}

std::string SvgLine(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + SvgNumber(x1) + "\" y1=\"" + SvgNumber(y1) + "\" x2=\"" + SvgNumber(x2) + "\" y2=\"" +
         SvgNumber(y2) + "\" " + style + "/>\n";
}

}  // namespace kluven::suite
