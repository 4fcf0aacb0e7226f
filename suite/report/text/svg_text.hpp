// The pieces of the suite's SVG pictures: coordinates with one decimal,
// escaped text, lines and rectangles.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kluven::suite::svg {

std::string Fixed(double x);
// The XML declaration and the opening <svg> of a picture `width` by
// `height`, on a white ground; the picture ends with "</svg>\n".
std::string DocumentStart(double width, double height);
std::string Escaped(const std::string& text);
// A text element anchored "start", "middle" or "end"; `extra` are more
// attributes, with a leading space.
std::string Text(double x, double y, const std::string& anchor, const std::string& text,
                 const std::string& extra = "");
std::string Line(double x1, double y1, double x2, double y2, const std::string& style);
std::string Rect(double x, double y, double width, double height, const std::string& style);

// The colour of the i-th arithmetic, the same in every panel.
std::string Colour(std::size_t i);

// The decades of a log axis: from below the smallest positive finite value
// of all the series to above the largest, at least one; `none` when there
// is no such value.
struct Decades {
  int low = 0;
  int high = 1;
};
Decades DecadesSpanned(const std::vector<const std::vector<double>*>& series, Decades none);

}  // namespace kluven::suite::svg
