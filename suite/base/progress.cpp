#include "suite/base/progress.hpp"

#include "suite/base/signal_cleanup.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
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

std::string HoursMinutesSeconds(double seconds) {
  // Negative or not finite (no estimate yet) reads as no time.
  const double whole = seconds > 0 && seconds < 1e12 ? std::ceil(seconds) : 0;
  const auto total = static_cast<long long>(whole);
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

void Progress::Draw(const std::string& activity, std::optional<double> secondsLeft) {
  // Carriage return and erase to the end of the line, so each draw replaces
  // the last.
  SetLineToErase(fileno(sink_));  // and a signal that ends the run erases it
  const std::string left = secondsLeft ? ", about " + HoursMinutesSeconds(*secondsLeft) + " left" : "";
  std::fprintf(sink_, "\r\033[K%s%s", activity.c_str(), left.c_str());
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
