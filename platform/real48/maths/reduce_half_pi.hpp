// Reduction of sin and cos arguments by pi/2: |x| = k pi/2 + r, |r| <= 0.7854.
//
// The format's closest approach to a nonzero multiple of pi/2
// (tools/maths/closest_to_half_pi_multiple.txt, found over every value of the
// format from the continued fractions of 2^e 2/pi): |x - k pi/2| >= 2^-45.24
// for every x >= 1, and >= 2^-42.25 below 2^20; values below 1 are x itself
// (k = 0) or at least pi/2 - 1 from pi/2. So |r| >= 2^-45.24 whenever k > 0,
// which sizes both reductions below.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "real48/maths/double_double.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

#include "real48/maths/two_over_pi_data.inc"

inline constexpr double kPiOver4 = 0x1.921fb54442d18p-1;  // just below pi/4
inline constexpr double kCodyWaiteLimit = 0x1p20;

struct ReducedArgument {
  DoubleDouble r;          // hi + lo; |lo| <= ulp(hi)/2 from Payne-Hanek
  double err = 0;          // |r.hi + r.lo - (|x| - k pi/2)| <= err
  std::uint32_t quadrant;  // k mod 4
};

// Payne-Hanek, for pi/4 < ax < 2^127 with 40 significant bits: r with a
// relative error below 2^-102.4 (account in reduce_half_pi.cpp).
ReducedArgument ReduceHalfPiExactly(double ax);

// 64 bits of the table starting at bit `start` (bit 0 is the top of word 0).
inline constexpr std::uint64_t TableWord(int start) {
  const auto word = static_cast<std::size_t>(start / 64);
  const int shift = start % 64;
  if (shift == 0) {
    return kTwoOverPiWords[word];
  }
  return (kTwoOverPiWords[word] << shift) | (kTwoOverPiWords[word + 1] >> (64 - shift));
}

// The fast path's window for each exponent e of ax = m 2^e above 2^20,
// -19 <= e <= 87: the 136 bits b_(e-1) ... b_(e+134) of 2/pi, as a 64-bit
// head and three 24-bit pieces (m times a piece fits 64 bits). Read straight
// from the exponent, with no shift.
struct Window {
  std::uint64_t head;
  std::uint32_t pieces[3];
};

inline constexpr int kLargeLowestExponent = -19;  // 2^20 = 2^39 2^-19
inline constexpr std::size_t kLargeExponents = 87 - kLargeLowestExponent + 1;

inline constexpr std::array<Window, kLargeExponents> MakeWindows() {
  std::array<Window, kLargeExponents> windows{};
  for (std::size_t i = 0; i < kLargeExponents; ++i) {
    const int start = static_cast<int>(i) + kLargeLowestExponent + 62;  // b_(e-1) is table bit e + 62
    windows[i].head = TableWord(start);
    for (int j = 0; j < 3; ++j) {
      windows[i].pieces[j] = static_cast<std::uint32_t>(TableWord(start + 64 + 24 * j) >> 40);
    }
  }
  return windows;
}

inline constexpr std::array<Window, kLargeExponents> kWindows = MakeWindows();  // 2568 bytes

// Payne-Hanek for the fast path, for 2^20 <= ax < 2^127, on 136 bits of 2/pi
// picked by the exponent: r with a relative error 2^-102 |r.hi| and an
// absolute 2^-93 (the end of the window). Inline, as it is short and a call
// would pass the result through memory.
//
// m W with W = head 2^72 + p_0 2^48 + p_1 2^24 + p_2 (the window's pieces):
//   ax 2/pi = m W 2^-134 + t (mod 4),  0 <= t < m 2^-134 < 2^-94,
// as the window's bits after b_(e+134) are below 2^-(e+134) and ax = m 2^e.
// k mod 4 and the fraction f = ax 2/pi - k come from P = m W mod 2^136
// (bits 72 to 135 in hi); error accounts are absolute, in f.
inline ReducedArgument ReduceHalfPiLarge(double ax) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
  const std::uint64_t m = ((bits & kDoubleFractionMask) | (std::uint64_t{1} << 52)) >> 13;
  // The exponent e = (bits >> 52) - 1023 - 39 picks the window.
  const Window& w = kWindows[static_cast<std::size_t>(bits >> 52) - (1023 + 39 + kLargeLowestExponent)];

  // m times a 24-bit piece is below 2^64 - 2^40: exact, and adding a value
  // below 2^40 does not overflow. Each sum passes its bits above 24 on, in
  // units of 2^24, 2^48 and 2^72 of P; p_2's 24 low bits are dropped (below
  // 2^-110), and only hi's 64 bits of m head 2^72 are needed: mod 2^64.
  const std::uint64_t p2 = m * w.pieces[2];
  const std::uint64_t mid = m * w.pieces[1] + (p2 >> 24);
  const std::uint64_t mid2 = m * w.pieces[0] + (mid >> 24);
  const std::uint64_t hi = m * w.head + (mid2 >> 24);
  constexpr std::uint64_t kLow24 = 0xFFFFFFU;

  // k = ax 2/pi rounded to an integer: hi's top two bits plus bit 61 (the
  // half). The fraction's 62 bits of hi as a signed integer h, so that f is
  // h + (mid2 mod 2^24) 2^-24 + (mid mod 2^24) 2^-48 in units of 2^-62,
  // |f| <= 1/2, with no branch (the half is a coin toss on huge arguments).
  const auto quadrant = static_cast<std::uint32_t>(((hi >> 61) + 1) >> 1) & 3U;
  const std::int64_t h = static_cast<std::int64_t>(hi << 2) >> 2;

  // |f| >= 2^-45.9 (closest approach), so |h| >= 2^16. In units of 2^-62,
  // two exact conversions side by side: fA = h without its 11 low bits (a
  // multiple of 2^11 with 51 bits), fB = those 11 bits and the next 42 (53
  // bits; mid's 6 low bits dropped, below 2^-104). So f = fA + fB within
  // 2^-94 + 2^-104 + 2^-110 < 2^-93.99.
  const double fA = static_cast<double>(h & ~std::int64_t{0x7FF});
  const auto fBits = ((hi & 0x7FFU) << 42) | ((mid2 & kLow24) << 18) | ((mid & kLow24) >> 6);
  const double fB = static_cast<double>(static_cast<std::int64_t>(fBits)) * 0x1p-42;
  const DoubleDouble f = FastTwoSum(fA, fB);  // 0 <= fB < 2^11 < |fA|: exact

  // r = f pi/2 (2^-62 folded into pi/2, exactly): the product 7u^2 and pi/2's
  // 2^-109.7, relative: 2^-103.1 |r|, below 2^-102 |r.hi|; f's error
  // 2^-93.99 pi/2 = 2^-93.34, below 2^-93.
  constexpr DoubleDouble kScaledHalfPi{kHalfPiHi * 0x1p-62, kHalfPiLo * 0x1p-62};
  ReducedArgument a{MultiplyDoubleDouble(f, kScaledHalfPi), 0, quadrant};
  a.err = std::fabs(a.r.hi) * 0x1p-102 + 0x1p-93;
  return a;
}


// Cody-Waite, for pi/4 < ax < 2^20 and k = round(ax 2/pi) give or take one
// near a half (|r| < pi/4 + 2^-31): k below 2^20, so k times a 33-bit piece
// of pi/2 is exact. r.hi is one rounding away from r (the polynomials start
// from it early); r.lo is the rest, |r.lo| <= ulp(r.hi)/2 + k 2^-68.75.
[[gnu::always_inline]] inline ReducedArgument ReduceHalfPiBy(double ax, double k) {
  // ax and k kHalfPi1 are multiples of 2^-40 and 2^-32 at least, and the
  // difference is below 1: exact.
#if defined(__FMA__)
  const double r1 = std::fma(-k, kHalfPi1, ax);  // the same exact value, one step shorter
#else
  const double r1 = ax - k * kHalfPi1;
#endif
  const DoubleDouble r2 = TwoSum(r1, -(k * kHalfPi2));  // k kHalfPi2 exact, the sum exact
  const double u = k * kHalfPi3;                         // |u| < k 2^-68.75 < 2^-48.75, rounding <= 2^-101.75
  const double lo = r2.lo - u;                           // rounding <= 2^-53 (ulp(r2.hi)/2 + 2^-48.75)
  // k |pi/2 - kHalfPi1 - kHalfPi2 - kHalfPi3| <= 2^20 2^-122.9 = 2^-102.9; with
  // the two roundings above (2^-101.75 and 2^-101.75 + 2^-106 |r|): below 2^-100.
  return {{r2.hi, lo}, 0x1p-100, static_cast<std::uint32_t>(static_cast<std::int64_t>(k) & 3)};
}

// v rounded to an integer, to nearest with ties to even, for |v| < 2^51.
[[gnu::always_inline]] inline double RoundToInteger(double v) {
#if defined(__SSE4_1__)
  // One rounding instruction instead of two dependent additions.
  return _mm_cvtsd_f64(_mm_round_sd(_mm_set_sd(v), _mm_set_sd(v), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
#else
  constexpr double kShifter = 0x1.8p52;  // adding it rounds to an integer
  return (v + kShifter) - kShifter;
#endif
}

[[gnu::always_inline]] inline ReducedArgument ReduceHalfPiSmall(double ax) {
  // ax 2/pi to 2^-32 (two roundings and 2/pi's): k is off by one only within
  // 2^-32 of a half.
  return ReduceHalfPiBy(ax, RoundToInteger(ax * kTwoOverPi));
}

// k = 1, for pi/4 < ax <= 3pi/4 (the kernel's arguments): r.hi = ax - kHalfPiHi
// is exact (kHalfPiHi/2 = kPiOver4 < ax < 2 kHalfPiHi), one subtraction on the
// chain, and r.lo = -kHalfPiLo, to |pi/2 - kHalfPiHi - kHalfPiLo| < 2^-109.
// Unlike the other reductions r.lo is not below ulp(r.hi): |r.lo| = 2^-53.86,
// at most 2^-8.6 |r.hi| as |r| >= 2^-45.24.
[[gnu::always_inline]] inline ReducedArgument ReduceHalfPiByOne(double ax) {
  return {{ax - kHalfPiHi, -kHalfPiLo}, 0x1p-109, 1};
}

// The fast path's reduction: none up to pi/4, k = 1 up to 3pi/4 (without the
// multiply that finds k), Cody-Waite to 2^20, Payne-Hanek above.
inline constexpr double kThreePiOver4 = 0x1.2d97c7f3321d2p+1;  // just below 3pi/4

[[gnu::always_inline]] inline ReducedArgument ReduceHalfPi(double ax) {
  if (ax <= kPiOver4) {
    return {{ax, 0}, 0, 0};
  }
  if (ax <= kThreePiOver4) {
    return ReduceHalfPiByOne(ax);
  }
  return ax < kCodyWaiteLimit ? ReduceHalfPiSmall(ax) : ReduceHalfPiLarge(ax);
}

}  // namespace kluven::real48_detail
