/*
 * Keeps a fixed-point pair (c_, s_) close to (cos x, sin x), moves it on one argument at a time
 * and reads from it either a decided 40-bit result or none. The constructor prepares the rotation
 * constants and, for each position of the leading bit, the ulp and the widths that Value compares
 * with. Start must load the pair before Values, which reads first and steps after, so a further
 * call carries on where the last one ended.
 */
#include "verify/reference/rotation.hpp"

#include <stdint.h>  // before mpfr.h, for mpfr_get_uj

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kluven::verify {

namespace {

constexpr int kFraction = 124;          // u = 2^-124
constexpr int kConstantPrecision = 160;  // MPFR's sin and cos
constexpr int kSmallestPosition = 92;    // |v| >= 2^-32
constexpr int kLog2Error = -105;         // E
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

Word128 Negate(const Word128& a) {
  // The + 1 of two's complement carries into hi only when a.lo is 0: {0, 1} becomes {~0, ~0},
  // while {1, 0} becomes {~0, 0}.
  const std::uint64_t lo = ~a.lo + 1;
  return {~a.hi + (lo == 0 ? 1U : 0U), lo};
}

Word128 Add(const Word128& a, const Word128& b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1U : 0U), lo};
}

bool IsNegative(const Word128& a) { return (a.hi >> 63) != 0; }

// v (|v| < 2) to the nearest multiple of u, as two's complement.
Word128 ToFixed(mpfr_srcptr v) {
  mpfr_t t, high;
  mpfr_inits2(kConstantPrecision, t, high, static_cast<mpfr_ptr>(nullptr));
  mpfr_mul_2ui(t, v, kFraction, MPFR_RNDN);
  mpfr_rint(t, t, MPFR_RNDN);  // below 2^125: exact in 160 bits
  const bool negative = mpfr_sgn(t) < 0;
  // The words are split off the magnitude, since mpfr_get_uj cannot return a negative value; the
  // sign comes back through Negate at the end.
  mpfr_abs(t, t, MPFR_RNDN);
  mpfr_div_2ui(high, t, 64, MPFR_RNDN);
  mpfr_floor(high, high);
  Word128 out;
  out.hi = static_cast<std::uint64_t>(mpfr_get_uj(high, MPFR_RNDN));
  mpfr_mul_2ui(high, high, 64, MPFR_RNDN);
  mpfr_sub(t, t, high, MPFR_RNDN);  // below 2^64, exact
  out.lo = static_cast<std::uint64_t>(mpfr_get_uj(t, MPFR_RNDN));
  mpfr_clears(t, high, static_cast<mpfr_ptr>(nullptr));
  return negative ? Negate(out) : out;
}

// MPFR's sin and cos of x 2^exponent, as fixed point.
void SinCos(double x, int exponent, Word128& sin_out, Word128& cos_out) {
  mpfr_t a, s, c;
  mpfr_inits2(kConstantPrecision, a, s, c, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(a, x, MPFR_RNDN);  // exact: 160 bits hold a double
  mpfr_mul_2si(a, a, exponent, MPFR_RNDN);
  mpfr_sin_cos(s, c, a, MPFR_RNDN);
  sin_out = ToFixed(s);
  cos_out = ToFixed(c);
  mpfr_clears(a, s, c, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

Word128 MultiplyPortable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xffffffffU;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & 0xffffffffU;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);  // < 3 2^32
  // The high word cannot overflow: the whole product is below 2^128, and these terms are exactly
  // its upper half.
  return {a1 * b1 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xffffffffU)};
}

Word128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using U128 = unsigned __int128;
  const U128 p = static_cast<U128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return MultiplyPortable(a, b);
#endif
}

Word128 MultiplyShift(const Word128& a, const Word128& b) {
  const Word128 p00 = Multiply(a.lo, b.lo);
  const Word128 p01 = Multiply(a.lo, b.hi);
  const Word128 p10 = Multiply(a.hi, b.lo);
  const Word128 p11 = Multiply(a.hi, b.hi);
  // Bits 64 to 127 of the product, and their carries into bit 128.
  std::uint64_t mid = p00.hi + p01.lo;
  std::uint64_t carry = mid < p01.lo ? 1U : 0U;
  mid += p10.lo;
  carry += mid < p10.lo ? 1U : 0U;
  const Word128 high = Add(Add(Add(p11, {0, p01.hi}), {0, p10.hi}), {0, carry});
  // The shift by 124 drops p00.lo and the low 60 bits of mid, which is the cut toward zero. With a
  // and b below 2^126 the product is below 2^252, so the 4 bits pushed out of high.hi are 0.
  return {(high.hi << 4) | (high.lo >> 60), (high.lo << 4) | (mid >> 60)};
}

Rotation::Rotation(bool sine, int sign, int exponent, double threshold) : sine_(sine) {
  Word128 s;
  Word128 c;
  SinCos(sign, exponent - 39, s, c);
  sinH_ = {IsNegative(s) ? Negate(s) : s, IsNegative(s)};
  cosH_ = {IsNegative(c) ? Negate(c) : c, IsNegative(c)};
  for (int p = kSmallestPosition; p < kFraction; ++p) {
    // |v| in [2^(k-1), 2^k), k = p - 123: ulp 2^(p-163), B_k 2^64 = 2^(kLog2Error+163-p+64) + 1.
    ulp_[p] = std::ldexp(1.0, p - kFraction - 39);
    const double bound = std::ldexp(1.0, kLog2Error + kFraction + 39 + 64 - p) + 1;
    // The cast cuts the fraction, and the 2 added puts the width above the bound again: at p = 123
    // the bound 1.5 gives 3, at p = 92 the bound 2^30 + 1 gives 2^30 + 3.
    boundWidth_[p] = static_cast<std::uint64_t>(bound) + 2;
    const double candidate = std::ldexp(std::max(threshold, 0.0), 64) + bound;
    // Never narrower than boundWidth_, so one test against 1/2 covers B_k too. From 2^62 up the
    // width is kHalf + 1, more than to_boundary can reach, and every value at this position is
    // left undecided.
    candidateWidth_[p] = candidate < 0x1p62 ? static_cast<std::uint64_t>(candidate) + 2 : kHalf + 1;
  }
}

void Rotation::Start(double x) { SinCos(x, 0, s_, c_); }

Word128 Rotation::SignedProduct(const Word128& a, const Constant& b) {
  const bool negative = IsNegative(a);
  const Word128 product = MultiplyShift(negative ? Negate(a) : a, b.magnitude);
  return negative != b.negative ? Negate(product) : product;
}

void Rotation::Step() {
  const Word128 c = Add(SignedProduct(c_, cosH_), Negate(SignedProduct(s_, sinH_)));
  // Needs the old c_, so the new cosine waits in c until the sine is done.
  s_ = Add(SignedProduct(s_, cosH_), SignedProduct(c_, sinH_));
  c_ = c;
}

SteppedValue Rotation::Value() const {
  constexpr SteppedValue kUndecided{false, 0, 0};
  const Word128& v = sine_ ? s_ : c_;
  const bool negative = IsNegative(v);
  const Word128 magnitude = negative ? Negate(v) : v;
  if (magnitude.hi == 0) {
    return kUndecided;
  }
  const int p = 127 - std::countl_zero(magnitude.hi);
  // Also the index check: the tables are filled only for these positions.
  if (p < kSmallestPosition || p >= kFraction) {
    return kUndecided;
  }
  // The leading bit to bit 127: then M is the top 40 bits, f the next 64.
  const int shift = 127 - p;
  const std::uint64_t hi = shift == 0 ? magnitude.hi : (magnitude.hi << shift) | (magnitude.lo >> (64 - shift));
  const std::uint64_t lo = magnitude.lo << shift;
  const std::uint64_t m = hi >> 24;
  const std::uint64_t f = (hi << 40) | (lo >> 24);
  const std::uint64_t bound = boundWidth_[p];
  if ((m == (std::uint64_t{1} << 39) && f < bound) || (m == (std::uint64_t{1} << 40) - 1 && f > ~bound)) {
    return kUndecided;  // near a power of two: the exact value may be in the next binade
  }
  const std::uint64_t to_boundary = f >= kHalf ? f - kHalf : kHalf - f;
  if (to_boundary < candidateWidth_[p]) {
    return kUndecided;
  }
  // With f = 3 2^62, to_boundary is 2^62: m goes up by one and d is 0.25. From m = 2^40 - 1 this
  // gives 2^40, which a double holds exactly.
  const double value = static_cast<double>(m + (f >= kHalf ? 1U : 0U)) * ulp_[p];
  return {true, negative ? -value : value, static_cast<double>(to_boundary) * 0x1p-64};
}

void Rotation::Values(std::uint64_t n, SteppedValue* out) {
  for (std::uint64_t i = 0; i < n; ++i) {
    out[i] = Value();
    Step();
  }
}

}  // namespace kluven::verify
