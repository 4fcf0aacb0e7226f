// arctan(x), correctly rounded to the 48-bit real.
//
// Fast path: x's binade [2^e, 2^(e+1)) is split in 32 cells by the top five
// fraction bits, and with b the middle of x's cell,
// arctan(x) = arctan(b) + arctan(r), r = (x - b) / (1 + x b), |r| < 2^-7,
// for 2^-7 <= |x| < 2^7; above, arctan(x) = +-pi/2 + arctan(-1/x), and below,
// the polynomial alone. The table holds arctan(b) as double-doubles within
// 2^-106 relative; arctan(r) is an odd polynomial (coefficients from
// tools/maths/arctan.sollya). The sign is x's all along: no step waits on it.
//
// Accurate path: arctan is odd, so the work is on a = |x| and the sign goes
// back on at the end. For a <= 1, t = a; for a > 1, t = 1/a and
// arctan(a) = pi/2 - arctan(t). On the grid c = i/32 nearest t (i = 0..32),
// arctan(t) = arctan(c) + arctan(r) with r = (t - c) / (1 + t c), and
// |r| <= 2^-6 + 2^-45 (below). The tables hold arctan(c) and pi/2 - arctan(c)
// as double-doubles within 2^-106 relative; arctan(r) is an odd polynomial
// (certified relative error below 2^-114.9).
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
// The fast path's value is one double within 3 ulps of f; the cheap rounding
// test sends one that close to a rounding boundary to the accurate path.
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

DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

}  // namespace

namespace {

// The fast path's cells: each binade [2^e, 2^(e+1)), e = kLowestCellExponent
// .. 6, split in 32 by the top 5 fraction bits; b is the cell's middle, x's
// bits to the 5th fraction bit and a 1 after it, so it carries x's sign.
constexpr int kLowestCellExponent = -7;
constexpr double kCellsFrom = 0x1p-7;
constexpr double kCellsTo = 0x1p7;
constexpr std::uint64_t kCellBits = 0xFFFF800000000000U;  // sign, exponent, 5 fraction bits
constexpr std::uint64_t kCellMiddleBit = std::uint64_t{1} << 46;
constexpr std::uint64_t kFirstCell = std::uint64_t{1023 + kLowestCellExponent} << 5;

// The result y is within kFastMargin ulps of f (the account in FastArctanOf).
constexpr std::uint64_t kFastMargin = 3;

#if defined(__AVX512VL__) && defined(__GNUC__) && !defined(__clang__)
alignas(16) constexpr std::uint64_t kCellBitsPair[2] = {kCellBits, kCellBits};
#endif

double CellMiddle(double x) {
#if defined(__AVX512VL__) && defined(__GNUC__) && !defined(__clang__)
  // GCC copies x (a vmovsd merge on the chain) before its own ternary-logic
  // op; written out, the op reads x where it is.
  __m128d b = _mm_castsi128_pd(_mm_set1_epi64x(static_cast<std::int64_t>(kCellMiddleBit)));
  __asm__("vpternlogq $0xf8, %[mask], %[x], %[b]" : [b] "+v"(b) : [x] "v"(x), [mask] "m"(kCellBitsPair));
  return _mm_cvtsd_f64(b);
#elif defined(__SSE2__)
  // On the register that holds x: moving it to a general register and back
  // would put two transfers on the chain.
  const __m128d bits = _mm_castsi128_pd(BitsInVectorRegister(x));
  const __m128d cell = _mm_and_pd(bits, _mm_castsi128_pd(_mm_set1_epi64x(static_cast<std::int64_t>(kCellBits))));
  return _mm_cvtsd_f64(_mm_or_pd(cell, _mm_castsi128_pd(_mm_set1_epi64x(static_cast<std::int64_t>(kCellMiddleBit)))));
#else
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(x) & kCellBits) | kCellMiddleBit);
#endif
}

// The entry of kArctanOfCellMiddle for a = |x| in [kCellsFrom, kCellsTo).
std::size_t CellIndex(double a) { return static_cast<std::size_t>((std::bit_cast<std::uint64_t>(a) >> 47) - kFirstCell); }

DoubleDouble EntryNegatedIf(DoubleDouble v, bool negate) { return {NegatedIf(v.hi, negate), NegatedIf(v.lo, negate)}; }

// base + arctan(r) as one double, |r| <= 2^-7: base.hi + (base.lo + r) first
// (it waits only for r), then the two terms of the polynomial, c3 r^3 as
// r^2 (c3 r) and c5 r^5 as r^4 (c5 r), each added as soon as it is ready.
double PlusPolynomial(DoubleDouble base, double r) {
  const double r2 = r * r;
  const double head = base.hi + (base.lo + r);
  const double third = r2 * (kCellCoefficients[0] * r);
  const double fifth = (r2 * r2) * (kCellCoefficients[1] * r);
  return (head + third) + fifth;
}

// The fast path's value for x, 2^-21 <= |x| < 2^40 with at most 40
// significant bits: one double y within kFastMargin ulps of f = arctan x.
// Relative to u = 2^-53; E = 11.3 u < 2^-49.5 is kCellCoefficients'
// approximation error (relative to arctan r <= r). By symmetry (every
// operation rounds alike for -x) the account is for x > 0. ulp is that of y;
// u f <= ulp, and y's sums S (see PlusPolynomial) differ from y by far less
// than y, so ulp(S) <= 2 ulp.
double FastArctanOf(double x) {
  const double a = std::fabs(x);
  const bool negative = std::signbit(x);
  if (a >= kCellsTo) {
    // arctan x = pi/2 + arctan(-1/x). r = -1/x rounds once: arctan moves by
    // at most u |r|, |r| <= 2^-7. The approximation E |r|; base.lo + r
    // rounds by u (|r| + |base.lo|); r^3 and r^5 terms (below 2^-14 |r| / 3
    // and 2^-28 |r| / 5) within 3.01 u and 5.01 u of theirs (three and five
    // roundings): below 2^-13 u |r|;
    // pi/2 within 2^-105. Together below 13.4 u 2^-7 < 0.06 ulp (y in [1, 2),
    // ulp = 2u). The three sums of y round by half an ulp each, all in
    // [1, 2): |y - f| < 1.56 ulp.
    return PlusPolynomial(EntryNegatedIf(kComplementOfGrid[0], negative), -1 / x);
  }
  if (a >= kCellsFrom) {
    // a in [2^e, 2^(e+1)), b its cell's middle: |a - b| <= 2^(e-6), and
    // a - b is exact (Sterbenz), a b too (40 and 7 significant bits).
    // rho = (a - b) / (1 + a b) gives arctan a = arctan b + arctan rho
    // exactly; |rho| <= 2^(e-6) / (1 + a b) < 2^-7 for every e (e = 0:
    // a b > 1), and |rho| <= 0.0169 f (f >= arctan 2^e >= 0.927 2^e for
    // e < 0, f >= pi/4 above). The sum 1 + a b and the division round once
    // each: |r - rho| <= 2.01 u |rho|, so |r| < 2^-7 still. In u |rho|:
    // 2.01 (r) + 11.3 (E) + 1.01 (base.lo + r, and u |base.lo| <= 2 u^2 f)
    // + 2^-13 (the terms), and the table's 2^-106 |arctan b| <= 2 u^2 f:
    // below 14.4 u 0.0169 f + 4 u^2 f < 0.25 ulp. The three sums
    // round by half an ulp of theirs: |y - f| < (1 + 1 + 1/2 + 0.25) ulp
    // = 2.75 ulp.
    const double b = CellMiddle(x);
    const double r = (x - b) / (1 + x * b);
    return PlusPolynomial(EntryNegatedIf(kArctanOfCellMiddle[CellIndex(a)], negative), r);
  }
  // x + x^3 (c3 + c5 x^2 + c7 x^4), |x| < 2^-7: approximation within
  // 2^-57.95 f = 0.033 u f; the correction below 2^-14 |x| / 3, evaluated
  // within 6 u of itself; the sum rounds by half an ulp: |y - f| < 0.54 ulp.
  const double x2 = x * x;
  return x + x * (x2 * (kFastCoefficients[0] + x2 * (kFastCoefficients[1] + x2 * kFastCoefficients[2])));
}

}  // namespace

// Inlined into Arctan (Clang would call it, with the result through memory).
[[gnu::always_inline]] inline bool ArctanFastPath(double x, double& out) {
  if (DecidedWithoutEvaluation(x, out)) {
    return true;
  }
  return RoundIfFarFromBoundary(FastArctanOf(x), kFastMargin, out);
}

bool ArctanFast(double x, double& out) { return ArctanFastPath(x, out); }

Unrounded ArctanFastUnrounded(double x) {
  const double y = FastArctanOf(x);
  return {y, 0, static_cast<double>(kFastMargin) * UlpOfDouble(y)};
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
