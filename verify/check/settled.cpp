/*
 * Holds a table of argument ranges whose results follow from a short inequality or a symmetry, and
 * tests each at chosen edge arguments. An entry pairs its edges with a function that predicts the
 * result: a constant, the argument itself, pi/2 with the argument's sign, or the reference at the
 * mirrored argument. The check runs the function under test and the MPFR reference on each edge
 * and expects both to equal the prediction.
 */
#include "verify/check/settled.hpp"

#include <mpfr.h>

#include <cmath>

#include "verify/reference/reference.hpp"

namespace kluven::verify {

namespace {

// The 39 fraction bits are all set at exponent 126: 2^127 - 2^87.
constexpr double kLargest = 0x1.fffffffffep126;

double One(double /*x*/) { return 1.0; }
double Itself(double x) { return x; }
double Overflow(double /*x*/) { return HUGE_VAL; }
double Zero(double /*x*/) { return 0.0; }

// Halving changes the exponent alone, so pi rounded to 40 bits gives pi/2 rounded to 40 bits, and
// the 53 bits of a double hold it exactly.
double HalfPiRounded() {
  mpfr_t pi;
  mpfr_init2(pi, 40);
  mpfr_const_pi(pi, MPFR_RNDN);
  const double value = mpfr_get_d(pi, MPFR_RNDN) / 2;
  mpfr_clear(pi);
  return value;
}
double SignedHalfPi(double x) { return std::copysign(HalfPiRounded(), x); }

// The symmetry applied to the reference, not to the project's own results:
// a function wrong for both signs would otherwise be its own expectation.
double OddSin(double x) { return -MpfrReference(Function::kSin, -x).want; }
double OddArctan(double x) { return -MpfrReference(Function::kArctan, -x).want; }
// x is a negated edge here, so -x is the positive argument given to the reference; cos keeps the
// sign of the result where sin and arctan flip it.
double EvenCos(double x) { return MpfrReference(Function::kCos, -x).want; }

// Each binade's first and last argument of the domain, negated.
std::vector<double> NegatedDomainEdges(Function fn) {
  std::vector<double> edges;
  for (const Binade& b : Domain(fn)) {
    edges.push_back(-Argument(1, b.exponent, 0));
    edges.push_back(-Argument(1, b.exponent, b.mEnd - 1));
  }
  return edges;
}

// The limits must meet those of MakeDomain: exp's binades start at exponent -41, where |x| < 2^-41
// ends, and arctan's stop at exponent 39, just below 2^40. Moving one side alone would leave
// arguments that neither covers.
std::vector<SettledRange> MakeRanges() {
  const double below_2m41 = 0x1.fffffffffep-42;
  const double below_2m21 = 0x1.fffffffffep-22;
  const double tiny = 0x1p-128;
  std::vector<SettledRange> r;
  r.push_back({Function::kExp, "|x| < 2^-41", "1 - 2^-41 < 1 + x < exp(x) < 1 + x + x^2 < 1 + 2^-40: inside the "
               "rounding boundaries around 1 (ulp 2^-40 below, 2^-39 above); the result is 1",
               {0, tiny, -tiny, below_2m41, -below_2m41}, &One});
  // At 89 the format's step is 2^(6-39) = 2^-33, so the first edge is the argument right after 89,
  // which is itself the last one in the domain.
  r.push_back({Function::kExp, "x > 89", "exp(89) > 2^128: overflow", {89 + 0x1p-33, kLargest}, &Overflow});
  r.push_back({Function::kExp, "x < -90", "exp(-90) < 2^-129: rounds below 2^-128, zero",
               {-90 - 0x1p-33, -kLargest}, &Zero});
  r.push_back({Function::kArctan, "|x| < 2^-21",
               "x - x^3/3 < arctan x < x for x > 0 and x^3/3 < 2^-42 |x| / 3, under half the ulp below x "
               "(at least 2^-41 |x|): the result is x (arctan is odd)",
               {0, tiny, -tiny, below_2m21, -below_2m21}, &Itself});
  r.push_back({Function::kArctan, "|x| >= 2^40",
               "pi/2 - 1/x < arctan x < pi/2 for x > 0, 1/x <= 2^-40 = 0.5 ulp, and pi/2 is 0.409 ulp above "
               "the 40-bit value below it: the result is pi/2 rounded (arctan is odd)",
               {0x1p40, -0x1p40, kLargest, -kLargest}, &SignedHalfPi});
  r.push_back({Function::kSin, "|x| < 2^-21",
               "x - x^3/6 < sin x < x for x > 0, x^3/6 under half the ulp below x: the result is x",
               {0, tiny, -tiny, below_2m21, -below_2m21}, &Itself});
  r.push_back({Function::kCos, "|x| < 2^-21", "1 - x^2/2 < cos x <= 1, x^2/2 < 2^-43 < 2^-41 (half the ulp below 1)",
               {0, tiny, -tiny, below_2m21, -below_2m21}, &One});
  r.push_back({Function::kSin, "x < 0",
               "sin(-x) = -sin(x): the code works on |x| and puts the sign on the unrounded value, which "
               "rounding to nearest treats symmetrically",
               NegatedDomainEdges(Function::kSin), &OddSin});
  r.push_back({Function::kCos, "x < 0", "cos(-x) = cos(x): the code works on |x|",
               NegatedDomainEdges(Function::kCos), &EvenCos});
  r.push_back({Function::kArctan, "x < 0", "arctan(-x) = -arctan(x): the code works on |x| as sin does",
               NegatedDomainEdges(Function::kArctan), &OddArctan});
  return r;
}

}  // namespace

// Built once, on the first call, and unchanged afterwards: each SettledCheck keeps a pointer into
// this vector.
const std::vector<SettledRange>& SettledRanges() {
  static const std::vector<SettledRange> ranges = MakeRanges();
  return ranges;
}

std::vector<SettledCheck> CheckSettledRanges(FunctionUnderTest under_test) {
  std::vector<SettledCheck> checks;
  for (const SettledRange& range : SettledRanges()) {
    SettledCheck check{&range, {}};
    const FunctionUnderTest f = under_test ? under_test : ProjectFunction(range.fn);
    for (double x : range.edges) {
      const double predicted = range.predicted(x);
      const double got = f(x);
      const double reference = MpfrReference(range.fn, x).want;
      // An edge gives at most one failure. The reference is compared only once the function has
      // matched the prediction, and its value then takes the place of got. The negated equality
      // also makes a NaN a failure.
      if (!(got == predicted)) {
        check.failures.push_back({x, got, predicted});
      } else if (!(reference == predicted)) {
        check.failures.push_back({x, reference, predicted});  // the argument itself is wrong
      }
    }
    checks.push_back(std::move(check));
  }
  return checks;
}

}  // namespace kluven::verify
