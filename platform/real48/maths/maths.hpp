// The maths functions of the 48-bit real, on the double that carries its
// value: x is zero or a double with at most 40 significant bits and
// 2^-128 <= |x| < 2^127, and so is every result: the exact function value
// rounded to 40 bits, to nearest (no tie can occur: the results at the
// format's arguments are transcendental, except at the exact cases that each
// function handles first).
//
// Each function is in a file of its own (maths/<name>.cpp) with its method and
// error account. Each has three tiers: a fast double evaluation with a proven
// error bound, whose result is returned when the rounding test decides it
// (maths/rounding.hpp), an accurate double-double path for the rest, and the
// exact tier (maths/exact_tier.hpp) for what that leaves, which decides every
// argument. `...Fast` and `...Accurate` run one path alone, for the
// tests and the worst-case tools: each sets `out` to its rounding and says
// whether its rounding test decided it (the fast path leaves `out` alone when
// it did not).
#pragma once

namespace kluven::real48_detail {

// x > 0 (callers fault on the rest).
double Ln(double x);
bool LnFast(double x, double& out);
bool LnAccurate(double x, double& out);

// Any x. Results that round below 2^-128 are 0; a result that rounds to
// 2^127 or beyond is HUGE_VAL (infinity), the overflow the caller reports.
double Exp(double x);
bool ExpFast(double x, double& out);
bool ExpAccurate(double x, double& out);

double Arctan(double x);
bool ArctanFast(double x, double& out);
bool ArctanAccurate(double x, double& out);

// Any x up to the largest value of the format.
double Sin(double x);
bool SinFast(double x, double& out);
bool SinAccurate(double x, double& out);

double Cos(double x);
bool CosFast(double x, double& out);
bool CosAccurate(double x, double& out);

// Sin(x) and Cos(x) from one reduction of x.
struct SineAndCosine {
  double sine;
  double cosine;
};
SineAndCosine SinCos(double x);

}  // namespace kluven::real48_detail
