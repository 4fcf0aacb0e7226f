#include "crt/math.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kluven::crt {
namespace {

const char* NameOf(MathErrorKind kind) {
  switch (kind) {
    case MathErrorKind::Domain:
      return "DOMAIN";
    case MathErrorKind::Sing:
      return "SING";
    case MathErrorKind::Overflow:
      return "OVERFLOW";
    case MathErrorKind::Underflow:
      return "UNDERFLOW";
    case MathErrorKind::TotalLoss:
      return "TLOSS";
    case MathErrorKind::PartialLoss:
      return "PLOSS";
  }
  return "UNKNOWN";
}

void WriteText(const char* text) { (void)!::write(2, text, std::strlen(text)); }

}  // namespace

void ReportMathError(const char* function, MathErrorKind kind) {
  WriteText(function);
  WriteText(": ");
  WriteText(NameOf(kind));
  WriteText(" error\n");
  errno = kind == MathErrorKind::Domain ? EDOM : ERANGE;
}

}  // namespace kluven::crt
