/*
 * Ties start-up, formatted printing and exit to the console's standard output, which is opened
 * before the trap handler that closes it is installed.
 */
#include "crt/run_time.hpp"

#include "console/standard_output.hpp"
#include "crt/floating_point_unit.hpp"

#include <cstdarg>
#include <cstdio>

namespace kluven::crt {

void StartRunTime(const char* programName) {
  console::OpenStandardOutput(programName);
  SetUpFloatingPointUnit();
}

int printf(const char* format, ...) {
  static char text[512];
  std::va_list arguments;
  va_start(arguments, format);
  const int count = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (count <= 0) {
    return count;
  }
  // vsnprintf returns the untruncated length: a 600-character result writes 511 characters but
  // still returns 600.
  const auto length = static_cast<std::size_t>(count) < sizeof text ? static_cast<std::size_t>(count) : sizeof text - 1;
  console::WriteStandardOutput(std::string_view(text, length));
  return count;
}

// The mask turns -1 into 255 and 256 into 0.
int ExitRunTime(int status) { return console::CloseStandardOutput(status & 0xFF); }

}  // namespace kluven::crt
