#include "suite/progress.hpp"

#include "suite/signal_cleanup.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kluven::suite {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

Progress::Clock::duration ProgressDelay() {
  const std::chrono::seconds standard(1);
  const char* text = std::getenv("KLUVEN_SUITE_PROGRESS_AFTER");
  if (text == nullptr || *text == '\0' || std::strspn(text, "0123456789.") != std::strlen(text)) {
    return standard;
  }
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (*end != '\0' || !(seconds >= 0.0 && seconds <= 86400.0)) {
    return standard;
  }
  return std::chrono::duration_cast<Progress::Clock::duration>(std::chrono::duration<double>(seconds));
}

void Progress::Draw(const std::string& arithmetic, int pass, int passes, double secondsLeft) {
  // Carriage return and erase to the end of the line, so each draw replaces
  // the last.
  SetLineToErase(fileno(sink_));  // and a signal that ends the run erases it
  std::fprintf(sink_, "\r\033[K%s: pass %d of %d, about %.0f s left", arithmetic.c_str(), pass, passes,
               std::ceil(secondsLeft));
  std::fflush(sink_);
  drawn_ = true;
}

void Progress::Clear() {
  if (drawn_) {
    std::fputs("\r\033[K", sink_);
    std::fflush(sink_);
    drawn_ = false;
    SetLineToErase(-1);
  }
}

}  // namespace kluven::suite
