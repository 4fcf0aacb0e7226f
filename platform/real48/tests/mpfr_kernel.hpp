// The benchmark kernel in MPFR at 40 bits, one step at a time: every
// intermediate is rounded to 40 bits to nearest, as in the 48-bit real.
// Used as the reference trajectory by the tests and as the MPFR kernel by the
// benchmarks. Call with the exponent range in force that the caller wants.
#pragma once

#include <mpfr.h>

class Mpfr40Kernel {
 public:
  Mpfr40Kernel() {
    for (mpfr_ptr v : {a_, s_, r_, l_, e_, t_, c_, n_, u_}) {
      mpfr_init2(v, 40);
    }
    mpfr_set_ui(a_, 1, MPFR_RNDN);
  }
  ~Mpfr40Kernel() {
    for (mpfr_ptr v : {a_, s_, r_, l_, e_, t_, c_, n_, u_}) {
      mpfr_clear(v);
    }
  }
  Mpfr40Kernel(const Mpfr40Kernel&) = delete;
  Mpfr40Kernel& operator=(const Mpfr40Kernel&) = delete;

  void Restart() { mpfr_set_ui(a_, 1, MPFR_RNDN); }

  // One iteration: A = tan(arctan(exp(ln(sqrt(A * A))))) + 1, the tangent
  // as sin / cos with cos evaluated first.
  void Step() {
    mpfr_mul(s_, a_, a_, MPFR_RNDN);
    mpfr_sqrt(r_, s_, MPFR_RNDN);
    mpfr_log(l_, r_, MPFR_RNDN);
    mpfr_exp(e_, l_, MPFR_RNDN);
    mpfr_atan(t_, e_, MPFR_RNDN);
    mpfr_cos(c_, t_, MPFR_RNDN);
    mpfr_sin(n_, t_, MPFR_RNDN);
    mpfr_div(u_, n_, c_, MPFR_RNDN);
    mpfr_add_ui(a_, u_, 1, MPFR_RNDN);
  }

  mpfr_srcptr Accumulator() const { return a_; }

 private:
  mpfr_t a_, s_, r_, l_, e_, t_, c_, n_, u_;
};
