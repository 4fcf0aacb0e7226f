// The run time's maths library for double arguments.
//
// Each function takes a double and gives its result at extended precision
// (long double: the x87 80-bit format on x86; no wider than double
// elsewhere), as the floating-point unit computes it; the caller rounds when
// it stores or passes the value on.
//
// An argument outside a function's domain or range is detected before the
// computation, so that no trapped exception is raised: the function writes
// "<name>: <KIND> error" on standard error, sets errno and returns its
// default result, and the computation goes on.
//
//   sqrt(x < 0)            DOMAIN     EDOM    quiet NaN
//   log(0)                 SING       ERANGE  -HUGE_VAL
//   log(x < 0)             DOMAIN     EDOM    quiet NaN
//   exp(x > ln DBL_MAX)    OVERFLOW   ERANGE  HUGE_VAL
//   exp(x < ln 2^-1074)    UNDERFLOW  ERANGE  0
//   tan(|x| >= 2^63)       TLOSS      ERANGE  0  (no digit of the reduced
//                                               argument is left)
//   A NaN argument is compared quietly and passes through unreported.
#pragma once

namespace kluven::crt {

long double sqrt(double x);
long double log(double x);
long double exp(double x);
long double atan(double x);
long double tan(double x);

enum class MathErrorKind { Domain, Sing, Overflow, Underflow, TotalLoss, PartialLoss };

// Writes "<function>: <KIND> error" and sets errno for the kind.
void ReportMathError(const char* function, MathErrorKind kind);

}  // namespace kluven::crt
