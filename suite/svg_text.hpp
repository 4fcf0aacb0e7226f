// The pieces of the suite's SVG pictures: coordinates with one decimal,
// escaped text, lines and rectangles.
#pragma once

#include <string>

namespace kluven::suite::svg {

std::string Fixed(double x);
std::string Escaped(const std::string& text);
// A text element anchored "start", "middle" or "end"; `extra` are more
// attributes, with a leading space.
std::string Text(double x, double y, const std::string& anchor, const std::string& text,
                 const std::string& extra = "");
std::string Line(double x1, double y1, double x2, double y2, const std::string& style);
std::string Rect(double x, double y, double width, double height, const std::string& style);

}  // namespace kluven::suite::svg
