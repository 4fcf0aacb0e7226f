/*
 * Turns an error kind into one line on standard error and an errno value; log(0), for example,
 * gives "log: SING error" and ERANGE.
 */
#include "crt/math.hpp"

#include "crt/standard_error.hpp"

#include <cerrno>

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

}  // namespace

void ReportMathError(const char* function, MathErrorKind kind) {
  WriteStandardError(function);
  WriteStandardError(": ");
  WriteStandardError(NameOf(kind));
  WriteStandardError(" error\n");
  // Set after the writes, so that nothing they do to errno can replace the value the caller sees.
  errno = kind == MathErrorKind::Domain ? EDOM : ERANGE;
}

}  // namespace kluven::crt
