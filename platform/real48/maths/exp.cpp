// exp(x), correctly rounded to the 48-bit real.
//
// Method: x = k ln2/128 + r with k the integer nearest x 128/ln2, so
// |r| <= ln2/256 < 2^-8.52; with k = 128 m + j (0 <= j < 128),
// exp(x) = 2^m 2^(j/128) exp(r). The table holds 2^(j/128) as double-doubles
// (relative error below 2^-107.1); exp(r) = 1 + r + r^2 q(r) with q from
// fpminimax (tools/maths/exp.sollya; exp_data.inc gives each certified error).
// ln2/128 is split in three: kStepHi has 38 bits, so k kStepHi is exact for
// |k| < 2^15 (|x| <= 90 gives |k| <= 16620 < 2^14.03).
//
// Special cases, before any reduction:
//   x > 89: exp(x) > 2^128, overflow (HUGE_VAL); x < -90: exp(x) < 2^-129, 0.
//   |x| <= 2^-41: the result is 1. For 0 < x <= 2^-41,
//     1 < exp(x) < 1 + x + x^2 < 1 + 2^-40, the midpoint above 1; for
//     -2^-41 <= x < 0, 1 > exp(x) > 1 + x >= 1 - 2^-41, the midpoint below 1
//     (the 40-bit spacing below 1 is 2^-40). This covers exp(0) = 1, the only
//     exact case: exp of a nonzero rational is transcendental, so no other
//     result is a 40-bit value or a midpoint.
// Near the limits the rounded value decides: a rounding of 2^127 or above is
// an overflow, one below 2^-128 is 0 (the scaled results there are normal
// doubles, so the rounding test works on them as anywhere else).
//
// Fast path: double evaluation, within 1.52 ulps of its double result
// (account in FastValue); the rounding test (RoundIfFarFromBoundary: the
// result within two ulps of its double) sends about three results in 8000 to
// the accurate path.
// Accurate path: double-double, relative error below 2^-102.5 (account in
// ExpAccurateUnrounded); what its rounding test leaves goes to the exact tier
// (exact_tier.hpp), which decides every argument.
#include <bit>
#include <cmath>
#include <cstdint>

#include "real48/maths/double_double.hpp"
#include "real48/maths/exact_tier.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"
#include "real48/maths/unrounded.hpp"

namespace kluven::real48_detail {
namespace {

#include "real48/maths/exp_data.inc"

// The table's parts in arrays of their own, so that an entry is found with
// the index scaled by 8 in the load itself (one instruction less than 16-byte
// entries need); beside them hi kStep, rounded once, the factor of the fast
// path's first-order term (one multiplication less on its way to the result).
struct Exp2Parts {
  double hi[1 << kTableBits];
  double lo[1 << kTableBits];
  double hiStep[1 << kTableBits];
};

constexpr Exp2Parts SplitExp2Table() {
  Exp2Parts parts{};
  for (int j = 0; j < (1 << kTableBits); ++j) {
    parts.hi[j] = kExp2Table[j].hi;
    parts.lo[j] = kExp2Table[j].lo;
    parts.hiStep[j] = kExp2Table[j].hi * kStep;
  }
  return parts;
}

constexpr Exp2Parts kExp2Parts = SplitExp2Table();

constexpr double kOverflowArgument = 89.0;
constexpr double kUnderflowArgument = -90.0;
constexpr double kTinyArgument = 0x1p-41;
constexpr double kSmallestResult = 0x1p-128;
constexpr double kOverflowResult = 0x1p127;
// Adding 1.5 2^52 rounds a double below 2^51 in magnitude to an integer.
constexpr double kRoundingShifter = 0x1.8p52;

// The reduction shared by both paths: k = 128 m + j nearest x 128/ln2, and
// x - k kStepHi, which is exact. |x| <= 90, so |x 128/ln2| < 2^14.03; the
// product's rounding moves it by at most 2^-39, so |x - k ln2/128| <=
// (1/2 + 2^-38) ln2/128. When |x| >= 2^-9, x is a multiple of 2^-48 (40 bits)
// and so is k kStepHi (38 bits, ulp 2^-45); their difference is below 2^-8
// (|k| |ln2/128 - kStepHi| <= 2^14.03 2^-46 adds 2^-32), hence fewer than 2^40
// multiples of 2^-48: exact. When |x| < 2^-9, k = 0.
struct Reduction {
  double k;                   // as a double, exact
  std::uint64_t scaleOffset;  // m in the exponent field (two's complement): adding it to a
                              // normal double's bits multiplies by 2^m when the product is normal
  double scale;               // 2^m, a normal double: |m| <= 130
  double tableHi;  // 2^(j/128) = tableHi + tableLo
  double tableLo;
  double tableHiStep;  // tableHi kStep, rounded
  double headOfR;  // x - k kStepHi, exact
};

Reduction Reduce(double x) {
  // The shifted value holds k in its low bits (two's complement), read
  // from them rather than from kd, which saves a conversion.
  const double shifted = x * kInverseStep + kRoundingShifter;
#if defined(__SSE4_1__) && defined(__GNUC__)
  // The same integer, x 128/ln2 rounded to nearest with ties to even, by one
  // rounding instruction beside the shift rather than after it: three cycles
  // less before r.
  const double kd = __builtin_nearbyint(x * kInverseStep);  // round to nearest: the library's mode
#else
  const double kd = shifted - kRoundingShifter;
#endif
  const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(shifted)));
  const std::int32_t m = k >> kTableBits;  // floor(k / 128): arithmetic shift
  const auto j = static_cast<std::uint32_t>(k) & ((1U << kTableBits) - 1U);
  const std::uint64_t scaleOffset = static_cast<std::uint64_t>(static_cast<std::int64_t>(m)) << 52;
  const double scale = std::bit_cast<double>(scaleOffset + std::bit_cast<std::uint64_t>(1.0));
  return {kd, scaleOffset, scale, kExp2Parts.hi[j], kExp2Parts.lo[j], kExp2Parts.hiStep[j], x - kd * kStepHi};
}

// The rounded result within the format: 2^127 and above overflow, below
// 2^-128 is zero.
double WithinRange(double rounded) {
  if (rounded >= kOverflowResult) {
    return HUGE_VAL;
  }
  return rounded < kSmallestResult ? 0.0 : rounded;
}

// Special cases: true with out set when x is one.
bool IsSpecial(double x, double& out) {
  if (x > kOverflowArgument) {
    out = HUGE_VAL;
    return true;
  }
  if (x < kUnderflowArgument) {
    out = 0.0;
    return true;
  }
  if (std::fabs(x) <= kTinyArgument) {
    out = 1.0;
    return true;
  }
  return false;
}

// The fast path's value, y 2^m, one double within kFastMargin ulps of exp(x).
struct FastExp {
  double y;                   // near 2^(j/128) exp(r), in [0.99, 2.01]
  std::uint64_t scaleOffset;  // 2^m as Reduction has it
};

inline FastExp FastValue(double x) {
  const Reduction red = Reduce(x);
  // The reduced argument in steps of ln2/128, f = x 128/ln2 - k, with which
  // the polynomial starts two operations sooner than with r = x - k ln2/128
  // (no product k ln2/128 first); the coefficients carry the powers of the
  // step (exp_data.inc), and the first-order term is f times th kStep, which
  // the table holds (th is the table's high part below).
  // x kInverseStepHi is exact (40 bits times 13); so is its difference from
  // k: both are multiples of 2^(e-44), e <= 6 the exponent of x, and below 2
  // in magnitude (enough bits when e >= -8; below, k is 0, or +-1 within a
  // factor 2 of the product). x kInverseStepLo is below 0.79: rounding 2^-54;
  // f below 0.51: rounding 2^-54; the split of 128/ln2 is within 2^-63.4,
  // 2^-56.9 after the factor x. So f is within 2^-52.9 of x 128/ln2 - k, and
  // step f within 2^-60.4 of x - k ln2/128 (= r), |f| <= 1/2 + 2^-38
  // (figures: tools/maths/comment_figures.py).
  const double f = (x * kInverseStepHi - red.k) + x * kInverseStepLo;
  // T (1 + r + r^2 q(r)) with T = 2^(j/128) = th + tl within 2^-107.14
  // relative (the table), q of degree 3 (relative error of 1 + r + r^2 q:
  // 2^-65.36, Sollya), evaluated as
  //   ((th + (tl + A)) + B) + C,   A = (th kStep) f,
  //   B = (th f^2)(Q0 + Q1 f), C = (th f^4)(Q2 + Q3 f),   Qi = qi step^(i+2).
  // The factor 2^m comes last, on the rounded result's bits (exact: every
  // result is a normal double), so the table's load is all that the terms
  // wait for besides f, and every bit below the 40-bit significand is as
  // without the factor. The terms are added from the largest, th first, so
  // that each joins as soon as it is ready; three of the sums round at the
  // result's magnitude: the margin pays for them. A waits for one product
  // after f, not two, as th kStep comes with th.
  // |r| < 2^-8.52, r^2 < 2^-17.04, r^4 < 2^-34.08 (and f^n step^n alike).
  //  kStep f: kStep within 2^-62.3 of the step, times |f| <= 0.51: with f's
  //    own error, step f within 2^-60.4 + 2^-63.3 < 2^-60.24 of r, a relative
  //    error of exp below 2^-60.24.
  //  A: th kStep (rounded in the table) and its product with f, a rounding
  //    of 2^-53 each of |th kStep f| <= 2^-8.52 th: 2 2^-61.52 th.
  //  B: each Qi is qi step^(i+2) within 2^-53 relative; Q0 + Q1 f (in
  //    step^2 [0.499, 0.501]) within 2^-52.99 relative, th f^2 and the
  //    product a rounding each: B within 4.03u |B|, |B| <= 2^-18.04 th:
  //    2^-69.02 th. f's own error moves B by 2^-52.9 2 |f| |Q0 + Q1 f| th,
  //    below 2^-69 th.
  //  C, |C| <= 2^-38.6 th, within 7u |C|: 2^-88.8 th.
  //  tl + A, below 2^-8.5 th: 2^-61.5 th.
  //  tl p, left out: |tl| <= 2^-53 th, |p| < 2^-8.51: 2^-61.52 th.
  // Evaluation: 4 2^-61.5 + 2^-69.02 + 2^-69 + 2^-88.8 < 2^-59.49 th.
  const double th = red.tableHi;
  const double tl = red.tableLo;
  const double f2 = f * f;
  const double f4 = f2 * f2;
  const double a = kFastQInSteps[0] + f * kFastQInSteps[1];
  const double b = kFastQInSteps[2] + f * kFastQInSteps[3];
  const double s1 = th + (tl + red.tableHiStep * f);
  const double s2 = s1 + (th * f2) * a;
  // Total, relative to 2^(j/128) exp(r) >= th (1 - 2^-8.52) / (1 + 2^-53):
  // (2^-60.24 + 2^-65.36 + 2^-59.49 + 2^-107.14) 1.0028 < 2^-58.79, and
  // 2^(j/128) exp(r) < 2 ulp(y) 2^52: 2^-5.79 ulp(y). B and C are positive
  // (so are Q0 + Q1 f and Q2 + Q3 f) and rounding is monotonic, so
  // s1 <= s2 <= y and their ulps are at most ulp(y): the three roundings
  // are 1.5 ulp(y) at most, and exp(x) lies within (1.5 + 2^-5.79) ulp(y)
  // of y, below a margin of 2; and exp(x) within as many ulps of y 2^m. The
  // result may lie outside the format: callers check its range.
  return {s2 + (th * f4) * b, red.scaleOffset};
}

constexpr std::uint64_t kFastMargin = 2;

inline bool FastPath(double x, double& out) {
  const FastExp value = FastValue(x);
  if (IsNearBoundary(value.y, kFastMargin)) {
    return false;
  }
  out = RoundOffMidpointScaled(value.y, value.scaleOffset);
  return true;
}

// The top 16 bits of a double's magnitude (its exponent and four fraction
// bits), which order as the magnitudes do.
constexpr std::uint32_t TopOfMagnitude(double x) {
  return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x) >> 48) & 0x7FFFU;
}

// 2^-41 (1 + 1/16) <= |x| < 88: no special case, and the result is inside the
// format (2^-126.9 < exp(x) < 2^126.9), so no range check. One unsigned
// comparison on the magnitude's top bits, with short constants; the few
// arguments just above 2^-41 it leaves out take the general path.
bool IsOrdinary(double x) {
  constexpr std::uint32_t kLow = TopOfMagnitude(kTinyArgument) + 1;
  constexpr std::uint32_t kHigh = TopOfMagnitude(88.0) - 1;
  return TopOfMagnitude(x) - kLow <= kHigh - kLow;
}

}  // namespace

bool ExpFast(double x, double& out) {
  if (IsSpecial(x, out)) {
    return true;
  }
  if (!FastPath(x, out)) {
    return false;
  }
  out = WithinRange(out);
  return true;
}

Unrounded ExpFastUnrounded(double x) {
  const FastExp value = FastValue(x);
  const double y = std::bit_cast<double>(std::bit_cast<std::uint64_t>(value.y) + value.scaleOffset);
  return {y, 0, static_cast<double>(kFastMargin) * UlpOfDouble(y)};
}

Unrounded ExpAccurateUnrounded(double x) {
  const Reduction red = Reduce(x);
  // r = x - k (kStepHi + kStepMid + kStepLo) as a double-double: k kStepMid
  // is exact as a double-double, so is its subtraction from the exact head;
  // the low part gathers P.lo (below 2^-85.1) and k kStepLo (below 2^-86),
  // rounding by 2^-138 each, then subtracts them from R.lo (below 2^-62),
  // rounding by 2^-115; the three-part split is within 2^-157.3 of ln2/128,
  // 2^-143 after the factor k. |e| < 2^-114.9 in r: relative in exp.
  const DoubleDouble product = TwoProduct(red.k, kStepMid);
  const DoubleDouble head = TwoSum(red.headOfR, -product.hi);
  const DoubleDouble r = FastTwoSum(head.hi, head.lo - (product.lo + red.k * kStepLo));
  // exp(r) = 1 + r + r^2 q(r) (relative error 2^-113.05, Sollya), as Horner
  // over c0 = c1 = 1, c2.. = q0.., with |r| < 2^-8.52 = rho. c6..c9 in double
  // on r.hi: c6 + ... (about 1/720) within 2^-62.5, with r.lo left out adding
  // 2^-74; after the factor r^6 < 2^-51.1, below 2^-113.5.
  const double t = kAccurateQ[4].hi +
                   r.hi * (kAccurateQ[5].hi + r.hi * (kAccurateQ[6].hi + r.hi * kAccurateQ[7].hi));
  // Then c5..c0 in double-double: each step c_n + r h, the product within
  // 2^-103.1 relative (2^-104.4 by a double), the sum within 2^-104.4. An
  // error at step n is multiplied by r^n: step 0 gives 2^-104.4 (the sum, on
  // a value below 1.003) + 2^-111.6 (the product r h1, below 1.003 rho);
  // step 1 gives 2^-112.9 + 2^-112.6; steps 2 and above below 2^-118 in all.
  // Evaluation within 2^-104.3 of exp(r) (which is at least 0.997).
  DoubleDouble h = AddDoubleDouble(kAccurateQ[3], MultiplyByDouble(r, t));
  for (int n = 2; n >= 0; --n) {
    h = AddDoubleDouble(kAccurateQ[n], MultiplyDoubleDouble(r, h));
  }
  h = AddDouble(MultiplyDoubleDouble(r, h), 1.0);
  h = AddDouble(MultiplyDoubleDouble(r, h), 1.0);
  // 2^(j/128) exp(r): the table 2^-107.14, the product 2^-103.1; the scaling
  // is exact. Total: 2^-114.9 + 2^-113.05 + 2^-104.3 + 2^-107.14 + 2^-103.1
  // < 2^-102.5; the test allows 2^-102.3.
  const DoubleDouble result = MultiplyDoubleDouble({red.tableHi, red.tableLo}, h);
  const double hi = result.hi * red.scale;
  return {hi, result.lo * red.scale, hi * 0x1.ap-103};
}

bool ExpAccurate(double x, double& out) {
  if (IsSpecial(x, out)) {
    return true;
  }
  const Unrounded y = ExpAccurateUnrounded(x);
  const bool decided = RoundIfDecided(y.hi, y.lo, y.err, out);
  if (!decided) {
    out = RoundToFortyBits(y.hi);
  }
  out = WithinRange(out);
  return decided;
}

namespace {

// Everything but the ordinary arguments' fast path (which ExpFast tries
// again, to no effect). Out of line, so that the fast path's result never has
// its address taken: GCC would keep it in memory, a store and load on the
// chain.
[[gnu::noinline]] double ExpAfterFastPath(double x) {
  double out = 0;
  if (ExpFast(x, out) || ExpAccurate(x, out)) {
    return out;
  }
  return WithinRange(ExpExactly(x));
}

}  // namespace

double Exp(double x) {
  double out = 0;
  if (IsOrdinary(x) && FastPath(x, out)) {
    return out;
  }
  return ExpAfterFastPath(x);
}

}  // namespace kluven::real48_detail
