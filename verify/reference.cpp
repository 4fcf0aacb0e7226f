#include "verify/reference.hpp"

#include <stdint.h>  // before mpfr.h, for mpfr_get_sj

#include <mpfr.h>

#include <algorithm>
#include <cmath>

namespace kluven::verify {

namespace {

constexpr int kPrecision = 128;             // one argument by MPFR
constexpr int kCoefficientPrecision = 160;  // a run's Taylor coefficients
constexpr double kTrustedDistance = 0x1p-80;
constexpr std::uint64_t kDirectRun = 32;
constexpr std::uint64_t kFirstRun = std::uint64_t{1} << 18;
constexpr double kMaxRunError = 0x1p-32;

int Evaluate(Function fn, mpfr_ptr y, mpfr_srcptr x) {
  switch (fn) {
    case Function::kLn: return mpfr_log(y, x, MPFR_RNDN);
    case Function::kExp: return mpfr_exp(y, x, MPFR_RNDN);
    case Function::kArctan: return mpfr_atan(y, x, MPFR_RNDN);
    case Function::kSin: return mpfr_sin(y, x, MPFR_RNDN);
    case Function::kCos: return mpfr_cos(y, x, MPFR_RNDN);
  }
  return 0;
}

// A 40-bit value as the format has it: below 2^-128 zero, from 2^127 overflow.
double InFormat(double rounded) {
  if (std::fabs(rounded) < 0x1p-128) {
    return 0.0;
  }
  if (std::fabs(rounded) >= 0x1p127) {
    return std::copysign(HUGE_VAL, rounded);
  }
  return rounded;
}

// Two's-complement fixed point: value = hi + lo 2^-64, hi read as signed.
struct Fixed {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  void Add(const Fixed& b) {
    const std::uint64_t sum = lo + b.lo;
    hi += b.hi + (sum < lo ? 1U : 0U);
    lo = sum;
  }
};

}  // namespace

struct Reference::State {
  Function fn;
  int sign;
  int exponent;
  Method method;
  double threshold;
  mpfr_t x, y, t, u, rounded;
  mpfr_t x_run, f0, f1, f2, c, d0, d1, d2, scratch;

  State(Function fn_in, int sign_in, int exponent_in, Method method_in, double threshold_in)
      : fn(fn_in), sign(sign_in), exponent(exponent_in), method(method_in), threshold(threshold_in) {
    mpfr_inits2(kPrecision, x, y, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(u, 64);  // only its sign and exponent are used
    mpfr_init2(rounded, 40);
    mpfr_inits2(kCoefficientPrecision, x_run, f0, f1, f2, c, d0, d1, d2, scratch, static_cast<mpfr_ptr>(nullptr));
  }
  ~State() {
    mpfr_clears(x, y, t, u, rounded, x_run, f0, f1, f2, c, d0, d1, d2, scratch, static_cast<mpfr_ptr>(nullptr));
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  double At(std::uint64_t m) const { return Argument(sign, exponent, m); }

  ReferenceValue ByMpfr(double arg) {
    mpfr_set_d(x, arg, MPFR_RNDN);
    if (Evaluate(fn, y, x) == 0) {  // exact: ln 1 = 0
      return {InFormat(mpfr_get_d(y, MPFR_RNDN)), 0.5, true};
    }
    const mpfr_exp_t e = mpfr_get_exp(y);  // |y| in [2^(e-1), 2^e)
    mpfr_abs(t, y, MPFR_RNDN);
    mpfr_mul_2si(t, t, 40 - e, MPFR_RNDN);  // in [2^39, 2^40), exact
    mpfr_frac(t, t, MPFR_RNDN);
    mpfr_sub_d(t, t, 0.5, MPFR_RNDN);
    mpfr_abs(t, t, MPFR_RNDN);
    const double distance = mpfr_get_d(t, MPFR_RNDN);
    if (distance > kTrustedDistance) {
      mpfr_set(rounded, y, MPFR_RNDN);
    } else {
      Evaluate(fn, rounded, x);
    }
    return {InFormat(mpfr_get_d(rounded, MPFR_RNDN)), distance, true};
  }

  // Sign and exponent of f(arg) exactly: rounding toward zero never lifts a
  // magnitude across a power of two.
  struct ResultBinade {
    int sign;
    mpfr_exp_t exponent;
    bool operator==(const ResultBinade&) const = default;
  };
  ResultBinade BinadeOf(Function of, double arg) {
    mpfr_set_d(x, arg, MPFR_RNDN);
    switch (of) {
      case Function::kLn: mpfr_log(u, x, MPFR_RNDZ); break;
      case Function::kExp: mpfr_exp(u, x, MPFR_RNDZ); break;
      case Function::kArctan: mpfr_atan(u, x, MPFR_RNDZ); break;
      case Function::kSin: mpfr_sin(u, x, MPFR_RNDZ); break;
      case Function::kCos: mpfr_cos(u, x, MPFR_RNDZ); break;
    }
    if (mpfr_zero_p(u) != 0) {
      return {0, 0};
    }
    return {mpfr_sgn(u), mpfr_get_exp(u)};
  }

  // As the search: monotone functions by their ends; sin and cos in a run
  // shorter than pi have at most one extremum, safe only in [1/2, 1), and
  // elsewhere must have f' of one sign at both ends.
  bool OneResultBinade(double a, double b) {
    const ResultBinade at_a = BinadeOf(fn, a);
    if (at_a.sign == 0 || !(at_a == BinadeOf(fn, b))) {
      return false;
    }
    if (fn != Function::kSin && fn != Function::kCos) {
      return true;
    }
    if (at_a.exponent == 0) {
      return true;
    }
    const Function derivative = fn == Function::kSin ? Function::kCos : Function::kSin;
    return BinadeOf(derivative, a).sign == BinadeOf(derivative, b).sign;
  }

  double ThirdDerivativeBound(double a, double b) const {
    const double near_zero = std::min(std::fabs(a), std::fabs(b));
    const double far = std::max(a, b);
    switch (fn) {
      case Function::kLn: return 2.0 / (near_zero * near_zero * near_zero) * (1 + 0x1p-40);
      case Function::kExp: return std::exp(far) * 1.01;
      // |arctan^(k)(x)| <= (k-1)! / (1+x^2)^(k/2)
      case Function::kArctan: return 2.0 / std::pow(1 + near_zero * near_zero, 1.5) * 1.01;
      case Function::kSin:
      case Function::kCos: return 1.0;
    }
    return 0;
  }

  void Derivatives(double x0) {
    mpfr_set_d(x_run, x0, MPFR_RNDN);
    switch (fn) {
      case Function::kLn:
        mpfr_log(f0, x_run, MPFR_RNDN);
        mpfr_ui_div(f1, 1, x_run, MPFR_RNDN);
        mpfr_sqr(f2, f1, MPFR_RNDN);
        mpfr_neg(f2, f2, MPFR_RNDN);
        break;
      case Function::kExp:
        mpfr_exp(f0, x_run, MPFR_RNDN);
        mpfr_set(f1, f0, MPFR_RNDN);
        mpfr_set(f2, f0, MPFR_RNDN);
        break;
      case Function::kArctan:  // f' = 1/(1+x^2), f'' = -2x f'^2
        mpfr_atan(f0, x_run, MPFR_RNDN);
        mpfr_sqr(f1, x_run, MPFR_RNDN);
        mpfr_add_ui(f1, f1, 1, MPFR_RNDN);
        mpfr_ui_div(f1, 1, f1, MPFR_RNDN);
        mpfr_sqr(f2, f1, MPFR_RNDN);
        mpfr_mul(f2, f2, x_run, MPFR_RNDN);
        mpfr_mul_si(f2, f2, -2, MPFR_RNDN);
        break;
      case Function::kSin:
        mpfr_sin_cos(f0, f1, x_run, MPFR_RNDN);
        mpfr_neg(f2, f0, MPFR_RNDN);
        break;
      case Function::kCos:
        mpfr_sin_cos(f1, f0, x_run, MPFR_RNDN);
        mpfr_neg(f1, f1, MPFR_RNDN);
        mpfr_neg(f2, f0, MPFR_RNDN);
        break;
    }
  }

  // v as fixed point, rounded to 2^-64.
  Fixed ToFixed(mpfr_ptr v) {
    mpfr_floor(scratch, v);
    Fixed out;
    out.hi = static_cast<std::uint64_t>(mpfr_get_sj(scratch, MPFR_RNDN));
    mpfr_sub(scratch, v, scratch, MPFR_RNDN);  // [0, 1), exact
    mpfr_mul_2ui(scratch, scratch, 64, MPFR_RNDN);
    mpfr_rint(scratch, scratch, MPFR_RNDN);
    if (mpfr_cmp_ui_2exp(scratch, 1, 64) >= 0) {
      out.hi += 1;
      return out;
    }
    out.lo = static_cast<std::uint64_t>(mpfr_get_uj(scratch, MPFR_RNDN));
    return out;
  }

  void Direct(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
    for (std::uint64_t i = 0; i < n; ++i) {
      out[i] = ByMpfr(At(m0 + i));
    }
  }

  void Run(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
    if (n <= kDirectRun || method == Method::kMpfr) {
      Direct(m0, n, out);
      return;
    }
    if (!ScanRun(m0, n, out)) {
      Run(m0, n / 2, out);
      Run(m0 + n / 2, n - n / 2, out + n / 2);
    }
  }

  bool ScanRun(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
    const double x0 = At(m0);
    const double x_last = At(m0 + n - 1);
    const ResultBinade binade = BinadeOf(fn, x0);
    const int ulp_exponent = static_cast<int>(binade.exponent) - 40;
    const int h_exponent = exponent - kFractionBits;  // |h| = 2^h_exponent
    const double steps = static_cast<double>(n - 1);
    const double remainder = ThirdDerivativeBound(x0, x_last) *
                             std::ldexp(steps * steps * steps / 6, 3 * h_exponent - ulp_exponent);
    const double fixed_point = 0x1p-65 * (1 + steps + steps * (steps - 1) / 2);
    const double bound = (remainder + fixed_point + 0x1p-64) * (1 + 0x1p-20);
    if (!(bound <= kMaxRunError) || !OneResultBinade(x0, x_last)) {
      return false;
    }

    // c_k = f^(k)(x0) h^k / k! / ulp; differences at 0 of c0 + c1 i + c2 i^2:
    // D0 = c0 - 1/2, D1 = c1 + c2, D2 = 2 c2.
    Derivatives(x0);
    mpfr_mul_2si(d0, f0, -ulp_exponent, MPFR_RNDN);
    mpfr_sub_d(d0, d0, 0.5, MPFR_RNDN);
    mpfr_mul_2si(c, f2, 2 * h_exponent - ulp_exponent - 1, MPFR_RNDN);  // c2
    mpfr_mul_2si(d2, c, 1, MPFR_RNDN);
    mpfr_mul_2si(d1, f1, h_exponent - ulp_exponent, MPFR_RNDN);  // c1
    if (sign < 0) {
      mpfr_neg(d1, d1, MPFR_RNDN);  // odd powers of h = -|h|
    }
    mpfr_add(d1, d1, c, MPFR_RNDN);
    Fixed value = ToFixed(d0);
    Fixed step = ToFixed(d1);
    const Fixed step_change = ToFixed(d2);

    // Fractions of G below `width` or above 2^64 - width go to MPFR: within
    // the bound of an integer (undecided) or within T + bound (candidates).
    const auto width = static_cast<std::uint64_t>(std::ldexp(std::max(threshold, 0.0) + bound, 64)) + 2;
    const double ulp = std::ldexp(1.0, ulp_exponent);
    for (std::uint64_t i = 0; i < n; ++i) {
      if (value.lo < width || value.lo > ~width) {
        out[i] = ByMpfr(At(m0 + i));
      } else {
        const auto nearest = static_cast<std::int64_t>(value.hi) + 1;
        const std::uint64_t to_integer = std::min(value.lo, ~value.lo);
        out[i] = {InFormat(static_cast<double>(nearest) * ulp), static_cast<double>(to_integer) * 0x1p-64, false};
      }
      value.Add(step);
      step.Add(step_change);
    }
    return true;
  }
};

Reference::Reference(Function fn, int sign, int exponent, Method method, double threshold)
    : state_(std::make_unique<State>(fn, sign, exponent, method, threshold)) {}

Reference::~Reference() = default;

void Reference::Compute(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
  for (std::uint64_t done = 0; done < n;) {
    const std::uint64_t run = std::min(kFirstRun, n - done);
    state_->Run(m0 + done, run, out + done);
    done += run;
  }
}

ReferenceValue Reference::OfArgument(double x) { return state_->ByMpfr(x); }

ReferenceValue MpfrReference(Function fn, double x) {
  Reference reference(fn, 1, 0, Method::kMpfr, 0);
  return reference.OfArgument(x);
}

}  // namespace kluven::verify
