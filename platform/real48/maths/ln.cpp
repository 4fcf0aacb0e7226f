// ln(x) for x > 0, correctly rounded to the 48-bit real.
//
// Method: x = 2^k z with z in [0.6875, 1.375), read from the bits of x minus
// the bits of 0.6875; x's top 8 fraction bits pick one of 256 intervals of z
// (1/512 wide below 1, 1/256 above). Each interval has an inverse c of 13 significant bits
// and -ln c as hi + mid + lo (tools/maths/ln.py), so that
//   ln x = k ln2 - ln c + ln(1 + r),   r = z c - 1,
// where z c is exact (a 40-bit z times a 13-bit c fits in 53 bits) and so is
// the subtraction (z c lies in [1/2, 2]). |r| <= 0x1.06p-9, except in the two
// intervals around 1, [1 - 2^-9, 1 + 2^-8), where c = 1 and -ln c = 0:
// there r = z - 1 and ln z = ln(1 + r) keeps its relative accuracy however
// close x is to 1, with no table term to cancel against. So r lies in
// [-0x1.06p-9, 2^-8) everywhere (checked by ln.py), inside the intervals of
// both polynomials for ln(1 + r) (coefficients from tools/maths/ln.sollya,
// certified by supnorm).
//
// Bounds on |ln x| used below: x = 1 is the one exact case (ln 1 = 0); in
// the centre intervals with k = 0, ln x = ln(1 + r); elsewhere
// |ln x| >= -ln(1 - 2^-9) > 2^-9 (the intervals next to the centre, k = 0),
// and |ln x| >= 0.31 when k != 0. Results are below 89 in magnitude.
//
// Fast path: double evaluation, within 1.54 ulps of its double result
// (account in FastLn): the rounding is decided by the result's own bits
// except when they lie within 2 ulps of a 40-bit midpoint (3 in 2^13).
// Accurate path: the same reduction, the table's three parts and a degree-13
// polynomial in double-double, relative error below 2^-103.2 (account in
// LnAccurateUnrounded); the rounding test is given 2^-102 |result|. What it leaves
// goes to the exact tier (exact_tier.hpp), which decides every argument.
//
// The library is built without floating-point contraction, so every
// operation below is rounded once, as written (round to nearest, u = 2^-53).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "real48/maths/double_double.hpp"
#include "real48/maths/exact_tier.hpp"
#include "real48/maths/ln_table.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"
#include "real48/maths/unrounded.hpp"

namespace kluven::real48_detail {
namespace {

// The bits of 0.6875: x's bits minus these have k in the exponent field. The
// tables are in the order of x's own top 8 fraction bits (ln.py), so the
// index needs no subtraction first.
constexpr std::uint64_t kLnOffset = 0x3FE6000000000000U;
constexpr double kIntegerShifter = 0x1.8p52;
constexpr std::uint64_t kIntegerShifterBits = std::bit_cast<std::uint64_t>(kIntegerShifter);

struct LnReduction {
  double k;
  double r;  // z c - 1, exact
  double w;  // k kLn2Hi + t.hi, exact
  const LnTableEntry* table;
};

// z = 2^-k x: x's bits less k in the exponent field, k from x's bits less
// the bits of 0.6875.
[[gnu::always_inline]] inline double ScaledToCentre(double x) {
#if defined(__SSE2__)
  // On the vector register that holds x: the same integer operations without
  // the moves to a general register and back, which took longer.
  const __m128i bits = _mm_castpd_si128(_mm_set_sd(x));
  const __m128i exponent = _mm_and_si128(_mm_sub_epi64(bits, _mm_set1_epi64x(static_cast<std::int64_t>(kLnOffset))),
                                         _mm_set1_epi64x(static_cast<std::int64_t>(0xFFF0000000000000U)));
  return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_sub_epi64(bits, exponent)));
#else
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  return std::bit_cast<double>(bits - ((bits - kLnOffset) & 0xFFF0000000000000U));
#endif
}

// x = 2^k z, z in [0.6875, 1.375); r = z c - 1 exactly for a 40-bit x.
[[gnu::always_inline]] inline LnReduction ReduceLn(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t shifted = bits - kLnOffset;
  // The index times 8, the inverse's byte offset: a load from base plus
  // offset, without a scaled index, is a cycle sooner.
  const auto offset = static_cast<unsigned>((bits >> 41) & (255U << 3));
  const auto index = offset >> 3;
  const std::int64_t exponent = std::bit_cast<std::int64_t>(shifted) >> 52;  // arithmetic shift
#if defined(__clang__)
  // k as 1.5 2^52 + k less 1.5 2^52 (both exact, |k| <= 150): the conversion
  // from an integer merges into its destination register, and Clang leaves
  // that register's last writer (a call before) as a false dependency, which
  // halved ln's throughput. GCC clears the register first.
  const double k = std::bit_cast<double>(kIntegerShifterBits + static_cast<std::uint64_t>(exponent)) - kIntegerShifter;
#else
  const double k = static_cast<double>(exponent);
#endif
  const double z = ScaledToCentre(x);
  double c;
  std::memcpy(&c, reinterpret_cast<const unsigned char*>(kLnInverse) + offset, sizeof c);
  const LnTableEntry& t = kLnTable[index];
  // |k| <= 128 and kLn2Hi has 45 significant bits, so k kLn2Hi is exact; it
  // and t.hi are multiples of 2^-45 below 2^7, so their sum is exact too.
#if defined(__FMA__)
  const double r = std::fma(z, c, -1.0);  // the same exact value, one operation less on the chain
#else
  const double r = z * c - 1.0;
#endif
  return {k, r, k * kLn2Hi + t.hi, &t};
}

// a b + c, fused where the machine has it: one rounding instead of two, inside
// the same bounds below.
[[gnu::always_inline]] inline double MultiplyAdd(double a, double b, double c) {
#if defined(__FMA__)
  return std::fma(a, b, c);
#else
  return a * b + c;
#endif
}

// The fast path's value, one double within kFastMargin ulps of ln x
// (account below; its figures from tools/maths/comment_figures.py).
[[gnu::always_inline]] inline double FastLn(double x) {
  const auto [k, r, w, table] = ReduceLn(x);
  // Rounded once, by half an ulp of hi: in the centre with k = 0, w = 0 and
  // hi = r exactly.
  const double hi = w + r;
  // The low parts: |k kLn2Mid| <= 2^-41.93 and |t.mid| <= 2^-46, so
  // |m| <= 2^-41.85, its two roundings below 2^-93.89; the parts left out
  // (k kLn2Lo, t.lo, the table's residue) are below 2^-94.97. In the centre
  // with k = 0, m = 0.
  const double m = MultiplyAdd(k, kLn2Mid, table->mid);

  // ln(1 + r) - r ~ c2 r^2 + ... + c6 r^6 = q, as three terms that each wait
  // for two multiplications after r, summed in pairs with m:
  //   y = hi + ((r^2 (c2 + c3 r) + r^4 (c4 + c5 r)) + ((c6 r^2) r^4 + m)),
  // two roundings at the result's magnitude (hi and y), paid for in the margin.
  // Approximation: |r + q - ln(1 + r)| <= 2^-58.07 |ln(1 + r)| (supnorm).
  // Evaluation, |r| <= 2^-8, in units of u r^2: the first term within 1.508
  // (|c2 + c3 r| <= 0.5013), the second within 2^-15.7, the third below
  // 2^-34.6 r^2 itself, the three sums 1.003, and u |m| twice (2^-93.85):
  // q + m within 2.510 u r^2 + 2^-93.85 of its value.
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double first = r2 * MultiplyAdd(kLnFast[1], r, kLnFast[0]);
  const double second = r4 * MultiplyAdd(kLnFast[3], r, kLnFast[2]);
  const double third = (kLnFast[4] * r2) * r4;
  const double low = (first + second) + (third + m);

  // Before the two roundings of hi and y, hi + low lies within E of ln x:
  //  centre, k = 0: 2^-58.07 + 2.510 u 2^-8 / (1 - 2^-9) < 2^-57.68 relative
  //    (|ln(1 + r)| >= |r| (1 - 2^-9));
  //  off the centre, k = 0: 2^-58.07 2^-8.965 (|ln(1 + r)| <= 2^-8.965)
  //    + 2.510 u r^2 + 2^-93.85 + 2^-93.89 + 2^-94.97 < 2^-66.83 absolute,
  //    and |ln x| > 2^-9: 2^-57.83;
  //  k != 0: below 2^-65.68 absolute, and |ln x| >= 0.31: 2^-63.99.
  // So E <= 2^-57.68 |ln x| < 2^-4.68 ulp(y) (|ln x| < 2^53 ulp(y) (1 + 2^-52)).
  // hi's rounding: half an ulp of hi; |hi| <= (1 + 2^-9.9) |ln x| (|q + m| <=
  // 2^-18.9 off the centre), so hi is in y's binade or the next and ulp(hi)
  // <= 2 ulp(y); 0 in the centre with k = 0. y's: half an ulp of y. So ln x
  // lies within (1.5 + 2^-4.68) ulp(y) of y, inside a margin of 2. For x = 1
  // everything is 0.
  return hi + low;
}

constexpr std::uint64_t kFastMargin = 2;

}  // namespace

// The rounding test, cheaply: ln x lies within kFastMargin ulps of y, so it
// rounds as y does unless y lies within a margin of a 40-bit midpoint (3 in
// 2^13 of the results), which the accurate path decides. For x = 1, y = 0 and
// so is its rounding (+0 has no bits set).
// Inlined into Ln (Clang would call it, with the result through memory).
[[gnu::always_inline]] inline bool LnFastPath(double x, double& out) {
  return RoundIfFarFromBoundary(FastLn(x), kFastMargin, out);
}

bool LnFast(double x, double& out) { return LnFastPath(x, out); }

Unrounded LnFastUnrounded(double x) {
  const double y = FastLn(x);
  return {y, 0, static_cast<double>(kFastMargin) * UlpOfDouble(y)};
}

// The accurate path's value and bound, for x != 1.
Unrounded LnAccurateUnrounded(double x) {
  const auto [k, r, w, table] = ReduceLn(x);
  const LnTableEntry& t = *table;

  // T = k ln2 - ln c as a double-double: w exact, the mid parts gathered
  // exactly by TwoProduct and TwoSum.
  const DoubleDouble kMid = TwoProduct(k, kLn2Mid);
  const DoubleDouble mid = TwoSum(kMid.hi, t.mid);  // |mid.hi| <= 2^-41.8
  // Each term of rest is below 2^-94.8 (the two TwoSum / TwoProduct errors,
  // |k kLn2Lo| <= 2^-95, |t.lo| <= 2^-100): |rest| <= 2^-93.3, its three
  // roundings below 2^-144.7; the truncation of ln2 and -ln c to three parts
  // is below 2^7 2^-155 + 2^-154 < 2^-147.
  const double rest = ((kMid.lo + mid.lo) + k * kLn2Lo) + t.lo;
  // Exact: |w| > 2^-8.5 >= |mid.hi| when w != 0 (|t.hi| > 2^-8.42 off the
  // centre, ln.py).
  const DoubleDouble head = FastTwoSum(w, mid.hi);
  // |head.lo| <= ulp(head.hi) / 2, so this rounding is below
  // u (u |head.hi| + 2^-93.3) < u^2 |head.hi| + 2^-146.3.
  const DoubleDouble tableSum{head.hi, head.lo + rest};
  // T's error: below u^2 |T| + 2^-144. Off the centre |T| <= 1.51 |ln x| (the
  // worst case is the interval below the centre: -ln c ~ 2^-8.42 against
  // |ln x| > 2^-9), and |ln x| > 2^-9: below 2^-105.4 |ln x|. In the
  // centre with k = 0, T = 0 exactly.

  // ln(1 + r) = r + r^2 P(r), P of degree 11 by Horner in double-double.
  // Approximation: 2^-112.07 relative to ln(1 + r) (supnorm).
  // Evaluation: each step multiplies by r (3u^2) and adds a coefficient
  // (3u^2 + 13u^3); |P_j| <= 1/j + 2^-7, |r| <= 2^-7, so the error of P_j
  // is below |r| err(P_j+1) + 3u^2 |r| |P_j+1| + 3.01u^2 |P_j|, which sums to
  // 1.55u^2 for P = P_2 (|P| <= 0.503), and |P| >= 0.497: 3.2u^2 relative.
  DoubleDouble poly = kLnAccurate[11];
  for (int j = 10; j >= 0; --j) {
    poly = AddDoubleDouble(MultiplyByDouble(poly, r), kLnAccurate[j]);
  }
  // r^2 exact; the product adds 7u^2: r^2 P within 10.2u^2 |r^2 P|, and
  // |r^2 P| <= 2^-7.98 |ln(1 + r)|. Adding r: 2u^2 of the sum.
  // ln(1 + r): 2u^2 + 10.2u^2 2^-7.98 + 2^-112.07 < 2^-104.88 relative.
  const DoubleDouble square = TwoProduct(r, r);
  const DoubleDouble log1p = AddDouble(MultiplyDoubleDouble(square, poly), r);

  // ln x = T + ln(1 + r): the sum adds 3u^2 + 13u^3 < 2^-104.4 of the result.
  // |ln(1 + r)| <= 1.01 |ln x| (off the centre at most 0.51 |ln x|).
  // Total: 2^-105.4 + 1.01 2^-104.88 + 2^-104.4 < 2^-103.2 relative, passed
  // as 2^-102 |y.hi| (|ln x| <= (1 + 2^-52) |y.hi|).
  const DoubleDouble y = AddDoubleDouble(tableSum, log1p);
  return {y.hi, y.lo, std::fabs(y.hi) * 0x1p-102};
}

bool LnAccurate(double x, double& out) {
  if (x == 1.0) {
    out = 0.0;
    return true;
  }
  const Unrounded y = LnAccurateUnrounded(x);
  if (RoundIfDecided(y.hi, y.lo, y.err, out)) {
    return true;
  }
  out = RoundToFortyBits(y.hi + y.lo);
  return false;
}

double Ln(double x) { return DecideInTiers<LnFastPath, LnAccurate, LnExactly>(x); }

}  // namespace kluven::real48_detail
