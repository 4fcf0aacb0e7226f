// Rounding to the 48-bit real's 40-bit significand, and the rounding test of
// the maths functions.
//
// Every value of the format is a double with at most 40 significant bits, so
// the maths functions work on doubles and round once at the end. A function
// value f is known only as an approximation hi + lo with an error bound err:
// |hi + lo - f| <= err. RoundIfDecided gives the 40-bit rounding of f when
// every value within err of hi + lo rounds alike, and says no otherwise; the
// caller then computes again with a smaller bound (the accurate path).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kluven::real48_detail {

inline constexpr std::uint64_t kDoubleExponentMask = 0x7FF0000000000000U;
inline constexpr std::uint64_t kDoubleFractionMask = 0x000FFFFFFFFFFFFFU;

// The double's 53-bit significand rounded to 40 bits, to nearest with ties to
// even (13 bits dropped); a carry out of the significand raises the exponent,
// which is the right result. No range check: callers whose result can leave
// the format's range check it. y is finite and normal.
inline double RoundToFortyBits(double y) {
  std::uint64_t u = std::bit_cast<std::uint64_t>(y);
  u += 0xFFFU + ((u >> 13) & 1U);
  return std::bit_cast<double>(u & ~std::uint64_t{0x1FFF});
}

#if defined(__SSE2__)
// y's bits as the low lane of the vector register that holds y, the high lane
// as that register has it. Nothing reads the high lane: the integer add and
// mask below work lane by lane and only the low lane is taken back. Clearing
// it (_mm_set_sd) would put one more instruction on the chain of dependent
// operations; Clang leaves the clear out by itself, GCC keeps it, so for GCC
// an empty asm statement hands the register over as it is.
inline __m128i BitsInVectorRegister(double y) {
#if defined(__GNUC__) && !defined(__clang__)
  __m128d v;
  __asm__("" : "=x"(v) : "0"(y));
  return _mm_castpd_si128(v);
#else
  return _mm_castpd_si128(_mm_set_sd(y));
#endif
}
#endif

// A double that is not a 40-bit midpoint, rounded to 40 bits: with no tie to
// break, adding half an ulp and truncating rounds to nearest (a carry out of
// the significand raises the exponent, which is right).
// On x86 the integer add and mask run on the vector register that holds the
// double, which saves the two moves to a general register and back on the
// chain of dependent operations.
#if defined(__AVX__) && defined(__GNUC__) && !defined(__clang__)
alignas(16) inline constexpr std::uint64_t kHalfFortyBitUlp[2] = {0x1000, 0x1000};
alignas(16) inline constexpr std::uint64_t kFortyBitMask[2] = {~std::uint64_t{0x1FFF}, ~std::uint64_t{0x1FFF}};
#endif

[[gnu::always_inline]] inline double RoundOffMidpoint(double y) {
#if defined(__AVX__) && defined(__GNUC__) && !defined(__clang__)
  // Under AVX, GCC makes the handover below a vmovsd merge into a fresh
  // register (a shuffle on the chain; SSE's movapd costs nothing). The
  // three-operand forms read y where it is and need no copy.
  double rounded;
  __asm__("vpaddq %[half], %[y], %[r]\n\tvpand %[mask], %[r], %[r]"
          : [r] "=x"(rounded)
          : [y] "x"(y), [half] "m"(kHalfFortyBitUlp), [mask] "m"(kFortyBitMask));
  return rounded;
#elif defined(__SSE2__)
  const __m128i bits = BitsInVectorRegister(y);
  const __m128i rounded = _mm_and_si128(_mm_add_epi64(bits, _mm_set1_epi64x(0x1000)), _mm_set1_epi64x(~0x1FFFLL));
  return _mm_cvtsd_f64(_mm_castsi128_pd(rounded));
#else
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(y) + 0x1000U) & ~std::uint64_t{0x1FFF});
#endif
}

// y 2^m rounded to 40 bits, for y 2^m a normal double that is no 40-bit
// midpoint, with scaleOffset = m in the exponent field (two's complement):
// the factor adds m to the exponent, and the rounding's add takes it along
// at no cost on the chain (it is added to the half ulp beforehand).
[[gnu::always_inline]] inline double RoundOffMidpointScaled(double y, std::uint64_t scaleOffset) {
  const std::uint64_t addend = scaleOffset + 0x1000U;
#if defined(__AVX__) && defined(__GNUC__) && !defined(__clang__)
  double rounded;
  const __m128i add = _mm_set_epi64x(0, static_cast<std::int64_t>(addend));
  __asm__("vpaddq %[add], %[y], %[r]\n\tvpand %[mask], %[r], %[r]"
          : [r] "=x"(rounded)
          : [y] "x"(y), [add] "x"(add), [mask] "m"(kFortyBitMask));
  return rounded;
#elif defined(__SSE2__)
  const __m128i bits = BitsInVectorRegister(y);
  const __m128i add = _mm_set_epi64x(0, static_cast<std::int64_t>(addend));
  const __m128i rounded = _mm_and_si128(_mm_add_epi64(bits, add), _mm_set1_epi64x(~0x1FFFLL));
  return _mm_cvtsd_f64(_mm_castsi128_pd(rounded));
#else
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(y) + addend) & ~std::uint64_t{0x1FFF});
#endif
}

// -v when `negate`, else v (the same bits as `negate ? -v : v`). Clang with
// AVX-512 makes the ternary a masked merge on the chain (about 4 ns more per
// sin and cos in the kernel); there an XOR with a sign mask chosen from the
// flag, one operation on v's register. Elsewhere the ternary stays a branch,
// which costs nothing when predicted (the XOR would cost a cycle or two).
[[gnu::always_inline]] inline double NegatedIf(double v, bool negate) {
#if defined(__clang__) && defined(__AVX512F__)
  const __m128d sign = _mm_castsi128_pd(_mm_set_epi64x(0, static_cast<std::int64_t>(static_cast<std::uint64_t>(negate) << 63)));
  return _mm_cvtsd_f64(_mm_xor_pd(_mm_set_sd(v), sign));
#else
  return negate ? -v : v;
#endif
}

// The 40-bit rounding of f, known as hi + lo within err (|hi + lo - f| <= err,
// hi normal and not zero, err >= 0), when every value within err of hi + lo
// has the same rounding; false otherwise (also when f may lie on the far side
// of a rounding boundary from hi: rare, and left to the accurate path).
//
// r is the 40-bit neighbour of hi nearest to it, and when hi is itself a
// rounding boundary (its 13 bits below the 40-bit significand are 1000...0)
// the neighbour on lo's side, hi +- half a 40-bit ulp (exact); s = hi - r is exact
// (r and hi are multiples of ulp(hi), |s| is at most half a 40-bit ulp, so s
// has at most 14 significant bits). The rounding boundaries next to r lie
// half a 40-bit ulp of r away from it: `half` above (away from zero), and
// below too unless r is a power of two, where the spacing below is halved.
// f rounds to r when both
//   sign(r) (s + lo) + err < half          (boundary away from zero)
//  -sign(r) (s + lo) + err < halfBelow     (boundary toward zero).
// The differences half - sign(r) s and halfBelow + sign(r) s are exact
// (multiples of ulp(hi) below 2^15 ulp(hi)). The two sums with lo have one
// rounding each, below 2^-53 (|lo| + err); `slack` = 2^-50 (|lo| + err)
// covers it, so a test that passes in floating point holds exactly.
// r, and the distances from r to the rounding boundaries next to it.
struct BoundaryGaps {
  double r;
  double half;       // away from zero
  double halfBelow;  // toward zero
};

[[gnu::always_inline]] inline BoundaryGaps GapsAroundNeighbour(double hi, double lo) {
  double r = RoundOffMidpoint(hi);  // the result when decided: kept on the vector register
  if ((std::bit_cast<std::uint64_t>(hi) & 0x1FFFU) == 0x1000U) [[unlikely]] {
    const double halfOfHi = std::bit_cast<double>(std::bit_cast<std::uint64_t>(hi) & kDoubleExponentMask) * 0x1p-40;
    r = lo > 0 ? hi + halfOfHi : hi - halfOfHi;
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
  const double half = std::bit_cast<double>(bits & kDoubleExponentMask) * 0x1p-40;
  return {r, half, (bits & kDoubleFractionMask) == 0 ? 0.5 * half : half};
}

[[gnu::always_inline]] inline bool RoundIfDecided(double hi, double lo, double err, double& out) {
  const BoundaryGaps gaps = GapsAroundNeighbour(hi, lo);
  const double s = hi - gaps.r;
  const double towardAway = gaps.r < 0 ? -1.0 : 1.0;
  const double away = towardAway * s;  // exact
  const double along = towardAway * lo;
  const double slack = (std::fabs(lo) + err) * 0x1p-50;
  const double bound = err + slack;
  if (along + bound < gaps.half - away && bound - along < gaps.halfBelow + away) {
    out = gaps.r;
    return true;
  }
  return false;
}

// RoundIfDecided for hi > 0: the same test, and so the same decision, with
// sign(r) = 1 known, which saves the steps of the sign. `out` is set either
// way (undecided, it is no result): a store only when decided became a
// masked select on the result's chain.
[[gnu::always_inline]] inline bool RoundPositiveIfDecided(double hi, double lo, double err, double& out) {
  const BoundaryGaps gaps = GapsAroundNeighbour(hi, lo);
  const double s = hi - gaps.r;
  const double slack = (std::fabs(lo) + err) * 0x1p-50;
  const double bound = err + slack;
  out = gaps.r;
  return lo + bound < gaps.half - s && bound - lo < gaps.halfBelow + s;
}

// Whether y's 13 bits below the 40-bit significand lie within margin - 1 of
// the boundary pattern 1000000000000b. Integer operations only, so the test
// stays off the floating-point chain.
[[gnu::always_inline]] inline bool IsNearBoundary(double y, std::uint64_t margin) {
  const std::uint64_t below = std::bit_cast<std::uint64_t>(y) & 0x1FFFU;
  return below - (0x1000U - margin + 1) < 2 * margin - 1;  // unsigned: within margin - 1 of 0x1000
}

// The cheap test of a fast path whose result is one double y with
// |f - y| < margin ulps of y (margin >= 1; ulp(y) = 2^-52 of y's binade):
// the 40-bit rounding of f when y is not near a boundary as above; then f
// lies on y's side of that boundary and rounds as y does (y is no
// midpoint). Near a power of two f may be in the next binade, but the next
// boundaries there are 2^11 ulps of y away or more, far beyond the margin.
[[gnu::always_inline]] inline bool RoundIfFarFromBoundary(double y, std::uint64_t margin, double& out) {
  if (IsNearBoundary(y, margin)) {
    return false;
  }
  out = RoundOffMidpoint(y);
  return true;
}

}  // namespace kluven::real48_detail
