// Double-double arithmetic: a value carried as an unevaluated sum hi + lo of
// two doubles, |lo| <= ulp(hi) / 2, for about 106 bits.
//
// Every building block here is either exact or has a proven relative error
// bound, stated in u = 2^-53 (the unit roundoff of double, round to nearest):
//
//   FastTwoSum, TwoSum, TwoProduct   exact (barring overflow)
//   AddDoubleDouble                  3u^2 + 13u^3 < 2^-104.4   [1, Algorithm 6]
//   AddDouble (dd + double)          2u^2         = 2^-105     [1, Algorithm 4]
//   MultiplyByDouble (dd * double)   3u^2         < 2^-104.4   [1, Algorithm 8]
//   MultiplyDoubleDouble (dd * dd)   7u^2         < 2^-103.1   [1, Algorithm 10]
//
// [1] M. Joldes, J.-M. Muller, V. Popescu, "Tight and rigorous error bounds for
//     basic building blocks of double-word arithmetic", ACM TOMS 44(2), 2017.
//
// TwoProduct is exact with or without a fused multiply-add, so every block
// gives the same bits on every IEEE 754 host that evaluates double in double
// (FLT_EVAL_METHOD 0: SSE2 on 32-bit x86, never the x87 stack) and does not
// contract a * b + c into a fused multiply-add (the library is built with
// -ffp-contract=off: a contraction would change the bounds above).
#pragma once

#include <cmath>

namespace kluven::real48_detail {

struct DoubleDouble {
  double hi = 0;
  double lo = 0;
};

// a + b exactly, when |a| >= |b| (or a = 0).
inline DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, in any order (Knuth).
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

#if defined(__FP_FAST_FMA)
// a * b exactly: the fused multiply-add gives the rounding error of the product.
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}
#else
// a * b exactly (Dekker): each factor split into two 26-bit halves, whose
// partial products are exact. Needs |a|, |b| < 2^995 so that the split does
// not overflow; the 48-bit real's values are below 2^127.
inline DoubleDouble SplitVeltkamp(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double high = c - (c - a);
  return {high, a - high};
}

inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = SplitVeltkamp(a);
  const DoubleDouble y = SplitVeltkamp(b);
  const double e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {p, e};
}
#endif

// dd + double, relative error <= 2u^2.
inline DoubleDouble AddDouble(DoubleDouble a, double b) {
  const DoubleDouble s = TwoSum(a.hi, b);
  return FastTwoSum(s.hi, s.lo + a.lo);
}

// dd + dd, relative error <= 3u^2 + 13u^3.
inline DoubleDouble AddDoubleDouble(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble s = TwoSum(a.hi, b.hi);
  const DoubleDouble t = TwoSum(a.lo, b.lo);
  const DoubleDouble v = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(v.hi, t.lo + v.lo);
}

// dd * double, relative error <= 3u^2.
inline DoubleDouble MultiplyByDouble(DoubleDouble a, double b) {
  const DoubleDouble p = TwoProduct(a.hi, b);
  return FastTwoSum(p.hi, a.lo * b + p.lo);
}

// dd * dd, relative error <= 7u^2.
inline DoubleDouble MultiplyDoubleDouble(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = TwoProduct(a.hi, b.hi);
  const double cross = a.hi * b.lo + a.lo * b.hi;
  return FastTwoSum(p.hi, p.lo + cross);
}

}  // namespace kluven::real48_detail
