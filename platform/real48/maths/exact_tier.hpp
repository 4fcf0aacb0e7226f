// The last tier of ln, exp, arctan, sin and cos: fixed-point evaluation in
// integers of any length at a precision that doubles until the rounding is
// decided (Ziv's strategy).
//
// Why it always ends: at every precision the value comes with a proven error
// bound that shrinks as the precision grows, and the tier stops as soon as
// no rounding boundary (a midpoint between two 40-bit values) lies within
// it. The exact function value is never a boundary: the boundaries are
// rational, and by the Lindemann-Weierstrass theorem exp, ln, arctan, sin and
// cos of a nonzero rational (every value of the format is one) are
// transcendental, apart from ln 1 = 0, which is handled before any tier.
// So some precision decides every argument, and the result is then correctly
// rounded by construction, whatever the argument.
//
// The fast and accurate paths decide all but a vanishing share of arguments
// (the accurate paths hand their rounding tests bounds of 2^-100 (arctan) to
// 2^-102.3 (exp) relative, from accounts of 2^-101.3 to 2^-102.9); this tier
// is the guarantee behind them, not a path that the kernel's arguments take.
//
// Arguments and results follow maths.hpp; the result is the 40-bit rounding
// with an unbounded exponent (Exp's callers bring it into the format's
// range).
#pragma once

namespace kluven::real48_detail {

double LnExactly(double x);      // x > 0, x != 1
double ExpExactly(double x);     // -90 < x < 89, x != 0
double ArctanExactly(double x);  // x != 0
double SinExactly(double x);     // x != 0
double CosExactly(double x);

// The tiers after the fast path: the accurate path, then the exact tier.
// Out of line, so that the fast path's result never has its address taken:
// GCC would keep it in memory, a store and load on the chain.
template <bool (*Accurate)(double, double&), double (*Exactly)(double)>
[[gnu::noinline]] double DecideAfterFastPath(double x) {
  double out = 0;
  return Accurate(x, out) ? out : Exactly(x);
}

// A maths function's tiers in turn: the fast path, the accurate path, the
// exact tier; the first whose rounding test decides gives the result.
template <bool (*Fast)(double, double&), bool (*Accurate)(double, double&), double (*Exactly)(double)>
double DecideInTiers(double x) {
  double out = 0;
  if (Fast(x, out)) {
    return out;
  }
  return DecideAfterFastPath<Accurate, Exactly>(x);
}

}  // namespace kluven::real48_detail
