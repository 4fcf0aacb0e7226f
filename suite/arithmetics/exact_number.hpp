#pragma once

#include <cstdio>
#include <string>

namespace kluven::suite {

// `x` with the 17 significant digits that give back the same double.
inline std::string ExactNumber(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

}  // namespace kluven::suite
