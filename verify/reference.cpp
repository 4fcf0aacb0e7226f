/*
 * Gives, for consecutive arguments from m0 on, the function's result rounded to 40 bits and its
 * distance, in ulps, from the nearest midpoint between two such results. Compute cuts the request
 * into spans, and Run takes each through MPFR one argument at a time, through a rotation, or
 * through a polynomial stepped in fixed point. What the rotation leaves undecided and what the
 * polynomial finds too close goes to ByMpfr. All of them overwrite the buffers and MPFR variables
 * of one State, so an instance serves one thread at a time.
 */
#include "verify/reference.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "verify/rotation.hpp"
#include "worst_cases/local_polynomial.hpp"

namespace kluven::verify {

namespace {

constexpr int kPrecision = 128;             // one argument by MPFR
// The 128-bit value is off by at most 2^-89 of a 40-bit ulp, so a distance above 2^-80 leaves no
// doubt on which side of the midpoint the exact result lies.
constexpr double kTrustedDistance = 0x1p-80;
constexpr std::uint64_t kDirectRun = 32;
constexpr std::uint64_t kFirstRun = std::uint64_t{1} << 18;
constexpr double kMaxRunError = 0x1p-32;
constexpr std::uint64_t kRotationPiece = 1024;  // stepped values at a time

// The search's enumeration lists the functions in the same order.
worst_cases::Fn SearchFunction(Function fn) { return static_cast<worst_cases::Fn>(static_cast<int>(fn)); }
static_assert(static_cast<int>(worst_cases::Fn::kCos) == static_cast<int>(Function::kCos));

int Evaluate(Function fn, mpfr_ptr y, mpfr_srcptr x) {
  return worst_cases::Evaluate(SearchFunction(fn), y, x, MPFR_RNDN);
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
    // An unsigned sum smaller than its operand has wrapped, which is the carry into hi.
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
  worst_cases::LocalPolynomial polynomial;
  std::unique_ptr<Rotation> rotation;
  std::vector<SteppedValue> stepped;
  mpfr_t x, y, t, rounded, scratch;

  State(Function fn_in, int sign_in, int exponent_in, Method method_in, double threshold_in)
      : fn(fn_in), sign(sign_in), exponent(exponent_in), method(method_in), threshold(threshold_in),
        polynomial(SearchFunction(fn_in)) {
    if (method == Method::kRotation) {
      rotation = std::make_unique<Rotation>(fn == Function::kSin, sign, exponent, threshold);
      stepped.resize(kRotationPiece);
    }
    mpfr_inits2(kPrecision, x, y, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(rounded, 40);
    mpfr_init2(scratch, worst_cases::LocalPolynomial::kCoefficientPrecision);
  }
  ~State() { mpfr_clears(x, y, t, rounded, scratch, static_cast<mpfr_ptr>(nullptr)); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  double At(std::uint64_t m) const { return Argument(sign, exponent, m); }

  ReferenceValue ByMpfr(double arg) {
    mpfr_set_d(x, arg, MPFR_RNDN);
    // Exact (ln 1 = 0), or beyond MPFR's own range (exp of the largest
    // arguments): no rounding to decide.
    if (Evaluate(fn, y, x) == 0 || mpfr_regular_p(y) == 0) {
      return {InFormat(mpfr_get_d(y, MPFR_RNDN)), 0.5, true};
    }
    const mpfr_exp_t e = mpfr_get_exp(y);  // |y| in [2^(e-1), 2^e)
    mpfr_abs(t, y, MPFR_RNDN);
    mpfr_mul_2si(t, t, 40 - e, MPFR_RNDN);  // in [2^39, 2^40), exact
    // The fraction places |y| between two 40-bit neighbours, with the midpoint at 0.5: 0.75 gives
    // distance 0.25, and 0 gives 0.5.
    mpfr_frac(t, t, MPFR_RNDN);
    mpfr_sub_d(t, t, 0.5, MPFR_RNDN);
    mpfr_abs(t, t, MPFR_RNDN);
    const double distance = mpfr_get_d(t, MPFR_RNDN);
    if (distance > kTrustedDistance) {
      mpfr_set(rounded, y, MPFR_RNDN);
    } else {
      // Rounding y a second time could land on the wrong side here; evaluating straight into the
      // 40-bit variable rounds the exact result once.
      Evaluate(fn, rounded, x);
    }
    return {InFormat(mpfr_get_d(rounded, MPFR_RNDN)), distance, true};
  }

  // v as fixed point, rounded to 2^-64.
  Fixed ToFixed(mpfr_ptr v) {
    // Floor, not truncation, keeps the fraction non-negative: -0.25 becomes hi = -1 and lo = 0.75
    // * 2^64.
    mpfr_floor(scratch, v);
    Fixed out;
    out.hi = static_cast<std::uint64_t>(mpfr_get_sj(scratch, MPFR_RNDN));
    mpfr_sub(scratch, v, scratch, MPFR_RNDN);  // [0, 1), exact
    mpfr_mul_2ui(scratch, scratch, 64, MPFR_RNDN);
    mpfr_rint(scratch, scratch, MPFR_RNDN);
    // A fraction just below 1 can round up to 2^64, which lo can't hold; it carries into hi and lo
    // stays 0.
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

  // Runs of the rotation's length, each from MPFR at its first argument.
  void RotationRun(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
    for (std::uint64_t i = 0; i < n; ++i) {
      // A new start has to come before the refill below, so that the piece beginning here is
      // stepped from it.
      if (i % Rotation::kRunLength == 0) {
        rotation->Start(At(m0 + i));
      }
      if (i % kRotationPiece == 0) {
        rotation->Values(std::min(kRotationPiece, n - i), stepped.data());
      }
      const SteppedValue& v = stepped[static_cast<std::size_t>(i % kRotationPiece)];
      out[i] = v.decided ? ReferenceValue{v.want, v.distance, false} : ByMpfr(At(m0 + i));
    }
  }

  void Run(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
    if (method == Method::kRotation) {
      RotationRun(m0, n, out);
      return;
    }
    if (n <= kDirectRun || method == Method::kMpfr) {
      Direct(m0, n, out);
      return;
    }
    // ScanRun refuses before it writes to out, so the halves start afresh. Halving ends at
    // kDirectRun at the latest; an odd n loses nothing, as 33 makes 16 and 17.
    if (!ScanRun(m0, n, out)) {
      Run(m0, n / 2, out);
      Run(m0 + n / 2, n - n / 2, out + n / 2);
    }
  }

  bool ScanRun(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
    const double x0 = At(m0);
    const double x_last = At(m0 + n - 1);
    const int ulp_exponent = static_cast<int>(polynomial.BinadeOf(x0).exponent) - 40;
    const int h_exponent = exponent - kFractionBits;  // |h| = 2^h_exponent
    const double bound = polynomial.RunError(x0, x_last, n, h_exponent, ulp_exponent);
    // The negated <= refuses a NaN bound too. One ulp scales the whole run, so its results must
    // share a binade.
    if (!(bound <= kMaxRunError) || !polynomial.OneResultBinade(x0, x_last)) {
      return false;
    }
    polynomial.Differences(x0, sign, h_exponent, ulp_exponent);
    Fixed value = ToFixed(polynomial.D0());
    Fixed step = ToFixed(polynomial.D1());
    const Fixed step_change = ToFixed(polynomial.D2());

    // Fractions of G below `width` or above 2^64 - width go to MPFR: within
    // the bound of an integer (undecided) or within T + bound (candidates).
    const auto width = static_cast<std::uint64_t>(std::ldexp(std::max(threshold, 0.0) + bound, 64)) + 2;
    const double ulp = std::ldexp(1.0, ulp_exponent);
    for (std::uint64_t i = 0; i < n; ++i) {
      if (value.lo < width || value.lo > ~width) {
        out[i] = ByMpfr(At(m0 + i));
      } else {
        // G is the result in ulps less 1/2, so the integer above G is the nearest to the result:
        // 7.3 gives G = 6.8, hi = 6, nearest 7 and distance 0.2.
        const auto nearest = static_cast<std::int64_t>(value.hi) + 1;
        const std::uint64_t to_integer = std::min(value.lo, ~value.lo);
        out[i] = {InFormat(static_cast<double>(nearest) * ulp), static_cast<double>(to_integer) * 0x1p-64, false};
      }
      // value takes the old step before step changes, which gives D0 + i D1 + i(i-1)/2 D2:
      // differences 0, 3, 2 yield 0, 3, 8, 15.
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

// Frees the calling thread's MPFR caches only, so each thread has to call it for itself.
void ReleaseThreadCaches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

ReferenceValue MpfrReference(Function fn, double x) {
  // OfArgument reads neither the sign, the exponent nor the threshold given here; fn alone
  // matters.
  Reference reference(fn, 1, 0, Method::kMpfr, 0);
  return reference.OfArgument(x);
}

}  // namespace kluven::verify
