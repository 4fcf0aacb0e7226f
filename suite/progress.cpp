#include "suite/progress.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace kluven::suite {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void Progress::Draw(const std::string& arithmetic, int pass, int passes, double secondsLeft) {
  // Carriage return and erase to the end of the line, so each draw replaces
  // the last.
  std::fprintf(stderr, "\r\033[K%s: pass %d of %d, about %.0f s left", arithmetic.c_str(), pass, passes,
               std::ceil(secondsLeft));
  std::fflush(stderr);
  drawn_ = true;
}

void Progress::Clear() {
  if (drawn_) {
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
  }
}

}  // namespace kluven::suite
