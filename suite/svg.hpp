// Pieces of SVG text for the plot's panels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kluven::suite {

// One decimal: coordinates to a tenth of a pixel.
std::string SvgNumber(double x);
std::string SvgEscaped(const std::string& text);
std::string SvgText(double x, double y, const std::string& anchor, const std::string& text,
                    const std::string& extra = "");
// The decades of a log axis: from below the smallest positive finite value
// of all the series to above the largest, at least one; `none` when there
// is no such value.
struct Decades {
  int low = 0;
  int high = 1;
};
Decades DecadesSpanned(const std::vector<const std::vector<double>*>& series, Decades none);

// The colour of the i-th arithmetic, the same in every panel.
std::string SvgColour(std::size_t i);
std::string SvgLine(double x1, double y1, double x2, double y2, const std::string& style);

}  // namespace kluven::suite
