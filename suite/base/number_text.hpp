// Numbers as text: the suite's one printer, for every format and picture.
#pragma once

#include <string>

namespace kluven::suite {

// `x` in the printf `format` ("%.3e").
std::string Printed(const char* format, double x);
// `x` in a `format` that takes its precision as an argument ("%.*f").
std::string Printed(const char* format, int precision, double x);

}  // namespace kluven::suite
