// The local polynomials of kluven_verify's reference (reference.cpp), which
// the worst-case search (tools/maths/worst_cases/search.cpp) uses too: for a run of N consecutive arguments
// x0 + i h of one binade, the degree-2 Taylor polynomial at x0 of
// G(i) = F(x0 + i h) - 1/2, F = f / ulp(f) (f in units of the 40-bit ulp of
// its result), as its three forward differences at i = 0, and the run's
// error bound, in ulps of the result, for 0 <= i < N:
//   Taylor remainder:   M3 * |h|^3 * (N-1)^3 / 6 / ulp, M3 >= |f'''| on the run
//   fixed-point steps:  the three starting differences each rounded to 2^-64
//                       (error <= 2^-65) and then stepped exactly, so the
//                       error at i is <= 2^-65 * (1 + i + i(i-1)/2)
//   coefficients:       160-bit MPFR, each of D0, D1, D2 within 2^-100 ulp
//                       (|D_j| < 2^41 ulps, a few roundings of 2^-159 relative)
//                       before its rounding to 2^-64, so < 2^-100 * (1 + i +
//                       i(i-1)/2) < 2^-64 for N <= 2^18 in all
// The polynomial is valid only where f's result stays in one binade over
// the run (OneResultBinade).
#pragma once

#include <stdint.h>  // before mpfr.h, for mpfr_get_uj and mpfr_get_sj

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kluven::verify::polynomial {

enum class Fn { kLn, kExp, kArctan, kSin, kCos };

inline int Evaluate(Fn fn, mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t rnd) {
  switch (fn) {
    case Fn::kLn: return mpfr_log(y, x, rnd);
    case Fn::kExp: return mpfr_exp(y, x, rnd);
    case Fn::kArctan: return mpfr_atan(y, x, rnd);
    case Fn::kSin: return mpfr_sin(y, x, rnd);
    case Fn::kCos: return mpfr_cos(y, x, rnd);
  }
  return 0;
}

// The sign and binade of f's result: |f| in [2^(exponent-1), 2^exponent).
struct ResultBinade {
  int sign;
  mpfr_exp_t exponent;
  bool operator==(const ResultBinade&) const = default;
};

class LocalPolynomial {
 public:
  static constexpr int kCoefficientPrecision = 160;

  explicit LocalPolynomial(Fn fn) : fn_(fn) {
    mpfr_inits2(kCoefficientPrecision, x_, f0_, f1_, f2_, c_, d0_, d1_, d2_, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(u_, 64);  // only its sign and exponent are used
  }
  ~LocalPolynomial() { mpfr_clears(x_, f0_, f1_, f2_, c_, d0_, d1_, d2_, u_, static_cast<mpfr_ptr>(nullptr)); }
  LocalPolynomial(const LocalPolynomial&) = delete;
  LocalPolynomial& operator=(const LocalPolynomial&) = delete;

  // Exactly: rounding toward zero never lifts a magnitude across a power of two.
  ResultBinade BinadeOf(Fn of, double arg) {
    mpfr_set_d(x_, arg, MPFR_RNDN);
    Evaluate(of, u_, x_, MPFR_RNDZ);
    if (mpfr_zero_p(u_) != 0) {
      return {0, 0};
    }
    return {mpfr_sgn(u_), mpfr_get_exp(u_)};
  }
  ResultBinade BinadeOf(double arg) { return BinadeOf(fn_, arg); }

  // The result's sign and binade are the same over the run [a, b]: for the
  // monotone functions, at both ends. Sin and cos may have one extremum
  // (|f| = 1) in a run shorter than pi; then only the top binade [1/2, 1) is
  // safe, since |f| between the ends is at least the smaller end and below 1.
  // Elsewhere they must be monotone: f' has the same sign at both ends of a
  // run shorter than pi, where f' has at most one (simple) zero.
  bool OneResultBinade(double a, double b) {
    const ResultBinade at_a = BinadeOf(a);
    if (at_a.sign == 0 || !(at_a == BinadeOf(b))) {
      return false;
    }
    if (fn_ != Fn::kSin && fn_ != Fn::kCos) {
      return true;
    }
    if (at_a.exponent == 0) {
      return true;
    }
    const Fn derivative = fn_ == Fn::kSin ? Fn::kCos : Fn::kSin;
    return BinadeOf(derivative, a).sign == BinadeOf(derivative, b).sign;
  }

  // The bound above for the run of n arguments from x0 to x_last, steps of
  // 2^h_exponent, results in ulps of 2^ulp_exponent.
  double RunError(double x0, double x_last, std::uint64_t n, int h_exponent, int ulp_exponent) const {
    const double steps = static_cast<double>(n - 1);
    const double remainder = ThirdDerivativeBound(x0, x_last) *
                             std::ldexp(steps * steps * steps / 6, 3 * h_exponent - ulp_exponent);
    const double fixed_point = 0x1p-65 * (1 + steps + steps * (steps - 1) / 2);
    return (remainder + fixed_point + 0x1p-64) * (1 + 0x1p-20);
  }

  // The forward differences at 0 of G, into D0(), D1(), D2(): with
  // c_k = f^(k)(x0) h^k / k! / ulp, D0 = c0 - 1/2, D1 = c1 + c2, D2 = 2 c2.
  // `sign` is the sign of h (and of the arguments).
  void Differences(double x0, int sign, int h_exponent, int ulp_exponent) {
    Derivatives(x0);
    mpfr_mul_2si(d0_, f0_, -ulp_exponent, MPFR_RNDN);
    mpfr_sub_d(d0_, d0_, 0.5, MPFR_RNDN);
    mpfr_mul_2si(c_, f2_, 2 * h_exponent - ulp_exponent - 1, MPFR_RNDN);  // c2
    mpfr_mul_2si(d2_, c_, 1, MPFR_RNDN);
    mpfr_mul_2si(d1_, f1_, h_exponent - ulp_exponent, MPFR_RNDN);  // c1
    if (sign < 0) {
      mpfr_neg(d1_, d1_, MPFR_RNDN);  // odd powers of h = -|h|
    }
    mpfr_add(d1_, d1_, c_, MPFR_RNDN);
  }
  mpfr_ptr D0() { return d0_; }
  mpfr_ptr D1() { return d1_; }
  mpfr_ptr D2() { return d2_; }

 private:
  // Bound on |f'''| over the run [a, b] (a, b of one sign).
  double ThirdDerivativeBound(double a, double b) const {
    const double near_zero = std::min(std::fabs(a), std::fabs(b));
    const double far = std::max(a, b);
    switch (fn_) {
      case Fn::kLn: return 2.0 / (near_zero * near_zero * near_zero) * (1 + 0x1p-40);
      case Fn::kExp: return std::exp(far) * 1.01;
      // |arctan^(k)(x)| <= (k-1)! / (1+x^2)^(k/2)
      case Fn::kArctan: return 2.0 / std::pow(1 + near_zero * near_zero, 1.5) * 1.01;
      case Fn::kSin:
      case Fn::kCos: return 1.0;
    }
    return 0;
  }

  // f, f', f'' at x0 into f0_, f1_, f2_.
  void Derivatives(double x0) {
    mpfr_set_d(x_, x0, MPFR_RNDN);
    switch (fn_) {
      case Fn::kLn:
        mpfr_log(f0_, x_, MPFR_RNDN);
        mpfr_ui_div(f1_, 1, x_, MPFR_RNDN);
        mpfr_sqr(f2_, f1_, MPFR_RNDN);
        mpfr_neg(f2_, f2_, MPFR_RNDN);
        break;
      case Fn::kExp:
        mpfr_exp(f0_, x_, MPFR_RNDN);
        mpfr_set(f1_, f0_, MPFR_RNDN);
        mpfr_set(f2_, f0_, MPFR_RNDN);
        break;
      case Fn::kArctan:  // f' = 1/(1+x^2), f'' = -2x f'^2
        mpfr_atan(f0_, x_, MPFR_RNDN);
        mpfr_sqr(f1_, x_, MPFR_RNDN);
        mpfr_add_ui(f1_, f1_, 1, MPFR_RNDN);
        mpfr_ui_div(f1_, 1, f1_, MPFR_RNDN);
        mpfr_sqr(f2_, f1_, MPFR_RNDN);
        mpfr_mul(f2_, f2_, x_, MPFR_RNDN);
        mpfr_mul_si(f2_, f2_, -2, MPFR_RNDN);
        break;
      case Fn::kSin:
        mpfr_sin_cos(f0_, f1_, x_, MPFR_RNDN);
        mpfr_neg(f2_, f0_, MPFR_RNDN);
        break;
      case Fn::kCos:
        mpfr_sin_cos(f1_, f0_, x_, MPFR_RNDN);
        mpfr_neg(f1_, f1_, MPFR_RNDN);
        mpfr_neg(f2_, f0_, MPFR_RNDN);
        break;
    }
  }

  Fn fn_;
  mpfr_t x_, f0_, f1_, f2_, c_, d0_, d1_, d2_, u_;
};

}  // namespace kluven::verify::polynomial
