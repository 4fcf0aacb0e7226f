/*
 * Formats one double through a stack buffer, which cuts the text at 63 characters.
 */
#include "suite/base/number_text.hpp"

#include <cstdio>

namespace kluven::suite {

std::string Printed(const char* format, double x) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

std::string Printed(const char* format, int precision, double x) {
  char text[64];
  // The format's `*` consumes `precision`, so it precedes `x`.
  std::snprintf(text, sizeof text, format, precision, x);
  return text;
}

}  // namespace kluven::suite
