#pragma once

#include <cstdio>
#include <string>

namespace kluven::suite {

// `x` to `digits` significant digits, in the shorter of fixed and
// exponent notation.
inline std::string PrintedDouble(double x, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, x);
  return text;
}

}  // namespace kluven::suite
