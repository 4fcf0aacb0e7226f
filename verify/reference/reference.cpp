#include "verify/reference/reference.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "verify/reference/rotation.hpp"
#include "verify/reference/local_polynomial.hpp"

namespace kluven::verify {

namespace {

constexpr int kPrecision = 128;             // one argument by MPFR
constexpr double kTrustedDistance = 0x1p-80;
constexpr std::uint64_t kDirectRun = 32;
constexpr std::uint64_t kFirstRun = std::uint64_t{1} << 18;
constexpr double kMaxRunError = 0x1p-32;
constexpr std::uint64_t kRotationPiece = 1024;  // stepped values at a time

// The polynomials' enumeration lists the functions in the same order.
polynomial::Fn SearchFunction(Function fn) { return static_cast<polynomial::Fn>(static_cast<int>(fn)); }
static_assert(static_cast<int>(polynomial::Fn::kCos) == static_cast<int>(Function::kCos));

int Evaluate(Function fn, mpfr_ptr y, mpfr_srcptr x) {
  return polynomial::Evaluate(SearchFunction(fn), y, x, MPFR_RNDN);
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
  polynomial::LocalPolynomial polynomial;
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
    mpfr_init2(scratch, polynomial::LocalPolynomial::kCoefficientPrecision);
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

  // What Next gives out: the arguments still to come as intervals of m, a
  // stack with the next on top, and the piece being given, with its state
  // (the stepped polynomial's, or the position in the rotation's run), which
  // carries over from one call of Next to the next.
  struct Interval {
    std::uint64_t m0, n;
  };
  enum class Piece : std::uint8_t { kDirect, kPolynomial, kRotation };
  std::vector<Interval> toCome;
  Piece piece = Piece::kDirect;
  std::uint64_t mNext = 0;   // the piece's next argument
  std::uint64_t left = 0;    // its arguments still to give
  Fixed value, step, stepChange;
  std::uint64_t width = 0;   // fractions of G nearer an integer go to MPFR
  double ulp = 0;
  std::uint64_t steppedInRun = 0;  // rotation: arguments since its last start from MPFR

  void Begin(std::uint64_t m0, std::uint64_t n) {
    toCome.clear();
    left = 0;
    // Spans of kFirstRun from m0, the last on the stack first.
    for (std::uint64_t k = (n + kFirstRun - 1) / kFirstRun; k-- > 0;) {
      const std::uint64_t done = k * kFirstRun;
      toCome.push_back({m0 + done, std::min(kFirstRun, n - done)});
    }
  }

  // The next piece from the intervals to come: a rotation's span, a stepped
  // run, or arguments for MPFR; a run whose bound is too large is halved.
  bool NextPiece() {
    while (!toCome.empty()) {
      const Interval next = toCome.back();
      toCome.pop_back();
      mNext = next.m0;
      left = next.n;
      if (method == Method::kRotation) {
        piece = Piece::kRotation;
        steppedInRun = 0;
        return true;
      }
      if (next.n <= kDirectRun || method == Method::kMpfr) {
        piece = Piece::kDirect;
        return true;
      }
      if (StartRun(next.m0, next.n)) {
        piece = Piece::kPolynomial;
        return true;
      }
      toCome.push_back({next.m0 + next.n / 2, next.n - next.n / 2});
      toCome.push_back({next.m0, next.n / 2});
    }
    left = 0;
    return false;
  }

  std::uint64_t Next(std::uint64_t capacity, ReferenceValue* out) {
    std::uint64_t given = 0;
    while (given < capacity && (left > 0 || NextPiece())) {
      const std::uint64_t n = std::min(capacity - given, left);
      switch (piece) {
        case Piece::kDirect: Direct(n, out + given); break;
        case Piece::kPolynomial: Stepped(n, out + given); break;
        case Piece::kRotation: Rotated(n, out + given); break;
      }
      mNext += n;
      left -= n;
      given += n;
    }
    return given;
  }

  void Direct(std::uint64_t n, ReferenceValue* out) {
    for (std::uint64_t i = 0; i < n; ++i) {
      out[i] = ByMpfr(At(mNext + i));
    }
  }

  // Runs of the rotation's length from the span's start, each from MPFR at
  // its first argument.
  void Rotated(std::uint64_t n, ReferenceValue* out) {
    for (std::uint64_t i = 0; i < n;) {
      if (steppedInRun % Rotation::kRunLength == 0) {
        rotation->Start(At(mNext + i));
      }
      const std::uint64_t to_run_end = Rotation::kRunLength - steppedInRun % Rotation::kRunLength;
      const std::uint64_t count = std::min({kRotationPiece, n - i, to_run_end});
      rotation->Values(count, stepped.data());
      for (std::uint64_t j = 0; j < count; ++j) {
        const SteppedValue& v = stepped[static_cast<std::size_t>(j)];
        out[i + j] = v.decided ? ReferenceValue{v.want, v.distance, false} : ByMpfr(At(mNext + i + j));
      }
      i += count;
      steppedInRun += count;
    }
  }

  // The polynomial of the run m0 + i, i < n, when its bound allows it and its
  // results stay in one binade.
  bool StartRun(std::uint64_t m0, std::uint64_t n) {
    const double x0 = At(m0);
    const double x_last = At(m0 + n - 1);
    const int ulp_exponent = static_cast<int>(polynomial.BinadeOf(x0).exponent) - 40;
    const int h_exponent = exponent - kFractionBits;  // |h| = 2^h_exponent
    const double bound = polynomial.RunError(x0, x_last, n, h_exponent, ulp_exponent);
    if (!(bound <= kMaxRunError) || !polynomial.OneResultBinade(x0, x_last)) {
      return false;
    }
    polynomial.Differences(x0, sign, h_exponent, ulp_exponent);
    value = ToFixed(polynomial.D0());
    step = ToFixed(polynomial.D1());
    stepChange = ToFixed(polynomial.D2());
    // Fractions of G below `width` or above 2^64 - width go to MPFR: within
    // the bound of an integer (undecided) or within T + bound (candidates).
    width = static_cast<std::uint64_t>(std::ldexp(std::max(threshold, 0.0) + bound, 64)) + 2;
    ulp = std::ldexp(1.0, ulp_exponent);
    return true;
  }

  void Stepped(std::uint64_t n, ReferenceValue* out) {
    // The state in locals while it steps: MPFR's calls would otherwise make
    // the compiler store and reload the members on every argument.
    Fixed v = value;
    Fixed dv = step;
    for (std::uint64_t i = 0; i < n; ++i) {
      if (v.lo < width || v.lo > ~width) {
        out[i] = ByMpfr(At(mNext + i));
      } else {
        const auto nearest = static_cast<std::int64_t>(v.hi) + 1;
        const std::uint64_t to_integer = std::min(v.lo, ~v.lo);
        out[i] = {InFormat(static_cast<double>(nearest) * ulp), static_cast<double>(to_integer) * 0x1p-64, false};
      }
      v.Add(dv);
      dv.Add(stepChange);
    }
    value = v;
    step = dv;
  }
};

Reference::Reference(Function fn, int sign, int exponent, Method method, double threshold)
    : state_(std::make_unique<State>(fn, sign, exponent, method, threshold)) {}

Reference::~Reference() = default;

void Reference::Begin(std::uint64_t m0, std::uint64_t n) { state_->Begin(m0, n); }

std::uint64_t Reference::Next(std::uint64_t capacity, ReferenceValue* out) { return state_->Next(capacity, out); }

void Reference::Compute(std::uint64_t m0, std::uint64_t n, ReferenceValue* out) {
  Begin(m0, n);
  for (std::uint64_t done = 0; done < n;) {
    done += Next(n - done, out + done);
  }
}

ReferenceValue Reference::OfArgument(double x) { return state_->ByMpfr(x); }

void ReleaseThreadCaches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

ReferenceValue MpfrReference(Function fn, double x) {
  Reference reference(fn, 1, 0, Method::kMpfr, 0);
  return reference.OfArgument(x);
}

}  // namespace kluven::verify
