/*
 * Produces SVG elements as strings for a caller to append one after another, and picks the colours
 * and log-axis ranges they are drawn with. Coordinates pass through Fixed. Text escapes its
 * content, while styles, anchors and extra attributes go in as given and must already be valid
 * markup.
 */
#include "suite/report/text/svg_text.hpp"

#include "suite/base/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace kluven::suite::svg {

std::string Fixed(double x) { return Printed("%.1f", x); }

// The viewBox repeats width and height, so one unit is one pixel. The white rectangle comes first
// because later elements are painted over it.
std::string DocumentStart(double width, double height) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Fixed(width) + "\" height=\"" + Fixed(height) + "\" viewBox=\"0 0 " + Fixed(width) + " " + Fixed(height) +
         "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
}

// Works on the raw text one character at a time, so the & of an entity it has just written is not
// escaped again; text escaped beforehand would be.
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

std::string Text(double x, double y, const std::string& anchor, const std::string& text, const std::string& extra) {
  return "<text x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
         Escaped(text) + "</text>\n";
}

// The space before style is written here, unlike that before extra in Text.
std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + Fixed(x1) + "\" y1=\"" + Fixed(y1) + "\" x2=\"" + Fixed(x2) + "\" y2=\"" + Fixed(y2) +
         "\" " + style + "/>\n";
}

std::string Rect(double x, double y, double width, double height, const std::string& style) {
  return "<rect x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\" width=\"" + Fixed(width) + "\" height=\"" +
         Fixed(height) + "\" " + style + "/>\n";
}

std::string Colour(std::size_t i) {
  const char* const colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                                 "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  // The colours repeat after ten: index 10 gets the colour of index 0.
  return colours[i % std::size(colours)];
}

Decades DecadesSpanned(const std::vector<const std::vector<double>*>& series, Decades none) {
  double smallest = INFINITY;
  double largest = 0;
  for (const std::vector<double>* values : series) {
    for (const double x : *values) {
      if (x > 0 && std::isfinite(x)) {
        smallest = std::min(smallest, x);
        largest = std::max(largest, x);
      }
    }
  }
  // largest is still 0 when no value counted, and smallest is then still infinite; returning here
  // keeps its logarithm from being cast to int.
  if (largest == 0) {
    return none;
  }
  // Values from 2000 to 100000 give floor(3.30) = 3 and ceil(5) = 5.
  Decades d{static_cast<int>(std::floor(std::log10(smallest))), static_cast<int>(std::ceil(std::log10(largest)))};
  // A lone value of 10 gives 1 and 1; raising high to 2 keeps the axis from having no length.
  d.high = std::max(d.high, d.low + 1);
  return d;
}

}  // namespace kluven::suite::svg
