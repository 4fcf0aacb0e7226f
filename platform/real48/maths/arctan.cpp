// arctan(x), correctly rounded to the 48-bit real.
//
// Method: arctan is odd, so the work is on a = |x| and the sign goes back on
// at the end. For a <= 1, t = a; for a > 1, t = 1/a and
// arctan(a) = pi/2 - arctan(t). On the grid c = i/32 nearest t (i = 0..32),
// arctan(t) = arctan(c) + arctan(r) with r = (t - c) / (1 + t c), and
// |r| <= 2^-6 + 2^-45 (below). The tables hold arctan(c) and pi/2 - arctan(c)
// as double-doubles within 2^-106 relative; arctan(r) is an odd polynomial
// (coefficients from tools/maths/arctan.sollya, certified relative error below
// 2^-57.9 for the fast path's, 2^-114.9 for the accurate path's).
// Both paths use u = 2^-53; the bounds below hold for round-to-nearest double
// with every operation rounded once, as written.
//
// Special cases, decided without evaluation:
//  - a < 2^-21 (and x = 0): arctan x = x - x^3/3 + ... lies between x and
//    x (1 - x^2/3); for a < 2^(e+1), e <= -22, a^3/3 < 2^(3e+3)/3 < 2^(e-41),
//    below the quarter 40-bit ulp that separates x from the nearest rounding
//    boundary toward zero (half the spacing below a power of two), so the
//    result is x.
//  - a >= 2^40: pi/2 - arctan(a) = arctan(1/a) < 2^-40. pi/2 lies 0.409 of a
//    40-bit ulp (2^-39) above its 40-bit rounding, so the boundary below that
//    rounding is 0.909 ulp > 2^-40 under pi/2, and the result is pi/2 rounded.
//
// Fast path (doubles): error below 2^-53 absolute for a > 1 (the result is at
// least pi/4) and below 2^-51.1 relative for a <= 1; the rounding test sends
// a result whose interval holds a rounding boundary to the accurate path.
// Accurate path (double-doubles): relative error below 2^-101.3; what its
// rounding test leaves goes to the exact tier (exact_tier.hpp), which
// decides every argument.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "real48/maths/double_double.hpp"
#include "real48/maths/exact_tier.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"
#include "real48/maths/unrounded.hpp"

namespace kluven::real48_detail {

namespace {

#include "real48/maths/arctan_data.inc"

constexpr double kGridSteps = 32;
constexpr double kGridStep = 0x1p-5;
// Adding 1.5 2^47 rounds a t in [0, 1] to the nearest multiple of 2^-5 (the
// sum's ulp), and the sum's low bits are then the grid index.
constexpr double kGridShifter = 0x1.8p47;

// Sets out when x is one of the special cases of the header.
bool DecidedWithoutEvaluation(double x, double& out) {
  const double a = std::fabs(x);
  if (a < 0x1p-21) {
    out = x;
    return true;
  }
  if (a >= 0x1p40) {
    out = x < 0 ? -kHalfPiRounded : kHalfPiRounded;
    return true;
  }
  return false;
}

// The grid index nearest t, 0 <= t <= 1: t * 32 is exact and the + 0.5
// rounds by at most 2^-47, so |t - i/32| <= (1/2 + 2^-47) / 32. For i >= 1
// this puts t within [c/2, 2c], so t - c is exact (Sterbenz); for i = 0 it is
// t. Then |r| <= |t - c| <= 2^-6 + 2^-45 (1 + t c >= 1), the polynomials'
// interval, with room for the rounding errors of r.
int GridIndex(double t) { return static_cast<int>(t * kGridSteps + 0.5); }

double WithSignOf(double x, double magnitude) { return x < 0 ? -magnitude : magnitude; }

// The same for a rounded result (positive) and x beyond the tiny arguments
// (not zero): x's sign bit put on, two bitwise operations where Clang's and
// AVX's compare and select of WithSignOf wait on the chain (GCC without AVX
// branches instead, which is cheaper still when predicted).
double WithSignBitOf(double x, double rounded) {
#if defined(__GNUC__) && !defined(__clang__) && !defined(__AVX__)
  return WithSignOf(x, rounded);
#else
  return std::copysign(rounded, x);
#endif
}

DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

}  // namespace

namespace {

constexpr std::uint64_t kInvertedMargin = 2;
constexpr double kFastError = 0x1p-50;

// The fast path's value for a = |x|, handed on where it is made, so that each
// branch runs its own rounding test: for a > 1 one double y within
// kInvertedMargin ulps of f, as inverted(y); for a <= 1 hi + lo within
// kFastError hi, as direct(hi, lo).
// f is the exact arctan(a); rho = (t - c) / (1 + t c) for the computed t, so
// arctan(t) = arctan(c) + arctan(rho) exactly.
template <typename Inverted, typename Direct>
auto FastArctanOf(double a, Inverted inverted, Direct direct) {
  const bool isInverted = a > 1;
  // a > 1: t = (1/a)(1 + d), |d| <= u; arctan moves by at most
  // u t / (1 + t^2) (1 + 2u) <= 0.51 u absolute (t/(1 + t^2) <= 1/2).
  const double t = isInverted ? 1 / a : a;
  // c = i/32 nearest t: |t - c| <= 2^-6, so for i >= 1 t is within [c/2,
  // 2c] and t - c is exact (Sterbenz); for i = 0, |t| <= 2^-6. So the bounds
  // stated at GridIndex hold, without its conversions to and from int.
  const double shifted = t + kGridShifter;
  const double c = shifted - kGridShifter;
  const auto i = static_cast<std::size_t>(std::bit_cast<std::uint64_t>(shifted) & 63U);
  // t - c exact; 1 + t c has relative error <= u t c / (1 + t c)
  // + u <= 1.5 u; the division adds u: |r - rho| <= 2.51 u |rho|, which moves
  // arctan by at most 2.51 u |rho|.
  // (i = 0, which is a >= 64 or a <= 1/64: r = t exactly, without the division.)
  double r = t;
  if (i != 0) {
    r = (t - c) / (1 + t * c);
  }
  // r + r^3 (c3 + c5 r^2 + c7 r^4): approximation <= 2^-57.95 |arctan r|
  // (supnorm) = 0.033 u |rho| (1 + 2^-50). The correction K is below
  // |r| (2^-6)^2 / 3 < 2^-13.5 |r|, evaluated within 6 u of itself: 2^-11 u |r|.
  // The sum p = r + K rounds once: u |p|.
  const double r2 = r * r;
  const double p = r + r * (r2 * (kFastCoefficients[0] + r2 * (kFastCoefficients[1] + r2 * kFastCoefficients[2])));
  if (isInverted) {
    // a > 1, |rho| <= 2^-6, f >= pi/4, absolute in u: 0.51 (t) + 2.51 2^-6
    // (r) + 0.033 2^-6 (approximation) + 2^-6 (p) + 2^-53 (table), and
    // base.lo - p (below 2^-6 (1 + 2^-39)) rounds by 2^-6: below 0.59u, the
    // error of base.hi + (base.lo - p) before its rounding, which adds half
    // an ulp. The result is at least pi/4, so u <= ulp: the double y is
    // within 1.09 ulp of f, inside the two-ulp margin.
    const DoubleDouble& base = kComplementOfGrid[i];
    return inverted(base.hi + (base.lo - p));
  }
  // Table entry within 2^-106 of its value; hi + sum exact (arctan(c) >=
  // arctan(1/32) > |p| or it is 0); the low sum rounds once:
  // u (|sum.lo| + |base.lo|) <= 2 u^2 |hi|.
  const DoubleDouble base = kArctanOfGrid[i];
  const DoubleDouble sum = FastTwoSum(base.hi, p);
  const double lo = sum.lo + base.lo;
  // a <= 1: f >= arctan(c) - |rho| and |rho| <= 2^-6 (1 + 2^-40), so
  //   |rho| <= 1.0003 f for i >= 1, and rho = t = a, f = arctan a for i = 0:
  //   (2.51 u + 0.033 u + 2^-11 u + u) 1.0003 + 3 u^2 < 3.55 u < 2^-51.1
  //   relative, and 2^-50 |hi| covers it.
  return direct(sum.hi, lo);
}

}  // namespace

// Inlined into Arctan (Clang would call it, with the result through memory).
[[gnu::always_inline]] inline bool ArctanFastPath(double x, double& out) {
  if (DecidedWithoutEvaluation(x, out)) {
    return true;
  }
  return FastArctanOf(
      std::fabs(x),
      [x, &out](double y) {
        double rounded = 0;
        if (!RoundIfFarFromBoundary(y, kInvertedMargin, rounded)) {
          return false;
        }
        out = WithSignBitOf(x, rounded);
        return true;
      },
      [x, &out](double hi, double lo) {
        double rounded = 0;
        if (!RoundIfDecided(hi, lo, kFastError * hi, rounded)) {
          return false;
        }
        out = WithSignBitOf(x, rounded);
        return true;
      });
}

bool ArctanFast(double x, double& out) { return ArctanFastPath(x, out); }

Unrounded ArctanFastUnrounded(double x) {
  return FastArctanOf(
      std::fabs(x),
      [x](double y) -> Unrounded {
        return {WithSignOf(x, y), 0, static_cast<double>(kInvertedMargin) * UlpOfDouble(y)};
      },
      [x](double hi, double lo) -> Unrounded { return {WithSignOf(x, hi), WithSignOf(x, lo), kFastError * hi}; });
}

namespace {

// 1/a as a double-double, for a > 1 with at most 40 significant bits.
// hi = (1/a)(1 + d), |d| <= u, so e = 1 - a hi has |e| <= u; a hi is a
// multiple of 2^-92 (40 and 53 significant bits, a hi near 1), so e is a
// multiple of 2^-92 below 2^-53: representable, and (1 - p.hi) - p.lo gives
// it exactly (1 - p.hi exact by Sterbenz). 1/a = hi + e/a; lo = e hi =
// (e/a)(1 + d)(1 + d'): |hi + lo - 1/a| <= 2.01 u^2 / a.
DoubleDouble Reciprocal(double a) {
  const double hi = 1 / a;
  const DoubleDouble product = TwoProduct(a, hi);
  const double e = (1 - product.hi) - product.lo;
  return FastTwoSum(hi, e * hi);
}

// n/d for normalized double-doubles, relative error <= 12.01 u^2 < 2^-102.4.
// q1 = RN(n.hi/d.hi) is within 3u(1 + u) of Q = n/d (u from each of n.hi/n,
// d/d.hi and the division). P = d q1 (1 + e2), |e2| <= 3u^2; the remainder
// R = (n - P)(1 + e3), |e3| <= 3u^2 + 13u^3, even under cancellation;
// n - P = d (Q - q1) - d q1 e2. q2 = RN(R.hi/d.hi) = (R/d)(1 + b) with
// |b| <= 3u + O(u^2) (R.hi/R, d/d.hi, rounding). So
// |q1 + q2 - Q| <= |Q - q1| (3u + O(u^2)) + 3u^2 |q1| (1 + O(u))
//              <= 9u^2 |Q| + 3u^2 |Q| + O(u^3) |Q|, and FastTwoSum is exact.
DoubleDouble Divide(DoubleDouble n, DoubleDouble d) {
  const double q1 = n.hi / d.hi;
  const DoubleDouble remainder = AddDoubleDouble(n, Negate(MultiplyByDouble(d, q1)));
  return FastTwoSum(q1, remainder.hi / d.hi);
}

// r + r^3 (c3 + c5 r^2 + ... + c15 r^12) for |r| <= 2^-6 + 2^-45, within
// 2^-114.9 |arctan r| (supnorm) + 3.01 u^2 |r + K| of arctan r, K the
// correction term. Horner in double-double: each step's product is within
// 7u^2 and its sum within 3u^2 + 13u^3; |r^2 s| < 2^-11 |c_k| (no
// cancellation), so the inner errors shrink by 2^-11 and s is within 10.1 u^2
// relative. r^2 within 7u^2, the two products 7u^2 each: K within 31.2 u^2 of
// itself, and |K| < 2^-13.5 |r|: below 2^-8 u^2 |r|. The last sum adds
// 3u^2 + 13u^3 of |r + K|.
DoubleDouble AccuratePolynomial(DoubleDouble r) {
  const DoubleDouble r2 = MultiplyDoubleDouble(r, r);
  DoubleDouble s = kAccurateCoefficients[6];
  for (int k = 5; k >= 0; --k) {
    s = AddDoubleDouble(MultiplyDoubleDouble(s, r2), kAccurateCoefficients[k]);
  }
  const DoubleDouble correction = MultiplyDoubleDouble(r, MultiplyDoubleDouble(r2, s));
  return AddDoubleDouble(r, correction);
}

// Accurate path, the same reduction in double-doubles; rho, f as in the fast
// path, relative errors in u^2 = 2^-106. The value for a = |x|, within
// kAccurateError sum.hi of f.
constexpr double kAccurateError = 0x1p-100;

DoubleDouble AccurateArctanOf(double a) {
  const bool inverted = a > 1;
  // a > 1: t within 2.01 u^2 t of 1/a; arctan moves by at most
  // 2.01 u^2 t/(1 + t^2) <= 1.01 u^2 absolute. a <= 1: t = a exactly.
  const DoubleDouble t = inverted ? Reciprocal(a) : DoubleDouble{a, 0};
  const int i = GridIndex(t.hi);
  const double c = i * kGridStep;
  // t.hi - c exact (GridIndex) and the TwoSum exact: t - c exactly. The
  // denominator 1 + t c: the product within 3u^2 t c, the sum within 2u^2:
  // 5u^2 relative. With the division's 12.01 u^2: |r - rho| <= 17.02 u^2 |rho|.
  // |t - c| <= 2^-6 + 2^-52 + |t.lo| < 2^-6 + 2^-45 still.
  const DoubleDouble numerator = TwoSum(t.hi - c, t.lo);
  const DoubleDouble denominator = AddDouble(MultiplyByDouble(t, c), 1.0);
  const DoubleDouble r = Divide(numerator, denominator);
  // arctan(r) within 2^-114.9 |arctan r| + 2^-8 u^2 |r| + 3.01 u^2 |p|.
  const DoubleDouble p = AccuratePolynomial(r);
  // Table entry within u^2 |entry|; the last sum within 3u^2 + 13u^3 of
  // |base +- p| (no cancellation: |p| <= 1.0003 f below).
  const DoubleDouble base = inverted ? kComplementOfGrid[i] : kArctanOfGrid[i];
  const DoubleDouble sum = AddDoubleDouble(base, inverted ? Negate(p) : p);
  // a > 1, f >= pi/4, |p| <= 2^-6 (1 + 2^-40), base <= 1.02 f, in u^2 f:
  //   1.01 / (pi/4) (t) + 17.02 2^-6 / (pi/4) (r) + 0.01 (polynomial)
  //   + 3.01 2^-6 / (pi/4) (p) + 1.02 (table) + 3.01 (last sum) < 5.8.
  // a <= 1, |rho| <= 1.0003 f, |base| <= 2.0003 f, in u^2 f:
  //   17.02 (1.0003) (r) + 0.01 (polynomial) + 3.01 (1.0003) (p)
  //   + 2.001 (table) + 3.01 (last sum) < 25.1, so below 2^-101.3 relative,
  //   and 2^-100 |hi| covers it (i = 0: r = t exactly and the total is 6.1).
  return sum;
}

}  // namespace

bool ArctanAccurate(double x, double& out) {
  if (DecidedWithoutEvaluation(x, out)) {
    return true;
  }
  const DoubleDouble sum = AccurateArctanOf(std::fabs(x));
  double rounded = 0;
  const bool decided = RoundIfDecided(sum.hi, sum.lo, kAccurateError * sum.hi, rounded);
  out = WithSignOf(x, rounded);
  return decided;
}

Unrounded ArctanAccurateUnrounded(double x) {
  const DoubleDouble sum = AccurateArctanOf(std::fabs(x));
  return {WithSignOf(x, sum.hi), WithSignOf(x, sum.lo), kAccurateError * sum.hi};
}

double Arctan(double x) { return DecideInTiers<ArctanFastPath, ArctanAccurate, ArctanExactly>(x); }

}  // namespace kluven::real48_detail
