// Payne-Hanek reduction by pi/2 in integer arithmetic, for any argument of the
// format above pi/4 (ReduceHalfPiExactly; the fast path's shorter one,
// ReduceHalfPiLarge, is in reduce_half_pi.hpp with its account).
//
// ax = m 2^e with a 40-bit integer m and -40 <= e <= 87. With 2/pi = sum of
// b_i 2^-i (i >= 1), the bits i < e - 1 contribute multiples of 4 to
// ax 2/pi, which change neither sin nor cos: they are dropped. The next 192
// bits, W = b_(e-1) ... b_(e+190) as an integer, give
//   ax 2/pi = m W 2^-190 + t (mod 4),  0 <= t < m 2^(e - (e + 190)) < 2^-150.
// The product P = m W (232 bits) holds k mod 4 in its bits 190 and 191 and the
// fraction f = ax 2/pi - k, |f| <= 1/2, below them; r = f pi/2.
//
// Error: r is at least 2^-45.24 (closest approach, reduce_half_pi.hpp), so
// |f| >= 2^-45.9 and t is below 2^-104.1 |f|. f is taken to 128 bits from its
// leading one, then to a double-double: 2^-105.99 (below). pi/2 as a
// double-double: 2^-109.7. The product: 7u^2 = 2^-103.19. Total relative
// error of r: 2^-102.43, below 2^-102.4.
#include <bit>
#include <cstdint>

#include "real48/maths/double_double.hpp"
#include "real48/maths/reduce_half_pi.hpp"
#include "real48/maths/rounding.hpp"

namespace kluven::real48_detail {

namespace {

struct Wide {
  std::uint64_t hi;
  std::uint64_t lo;
};

// a * b as 128 bits, from 32-bit halves (no 128-bit integer type).
Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow = 0xFFFFFFFFU;
  const std::uint64_t ll = (a & kLow) * (b & kLow);
  const std::uint64_t lh = (a & kLow) * (b >> 32);
  const std::uint64_t hl = (a >> 32) * (b & kLow);
  const std::uint64_t hh = (a >> 32) * (b >> 32);
  const std::uint64_t middle = (ll >> 32) + (lh & kLow) + (hl & kLow);  // < 3 2^32
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & kLow)};
}

double PowerOfTwo(int n) { return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52); }

// The reduction on three words of W: r and k mod 4, with no error bound.
// P's bit of weight 1 in ax 2/pi is bit kPoint = 64 kWords - 2.
ReducedArgument ReduceOnThreeWords(double ax) {
  constexpr std::size_t kWords = 3;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
  const int e = static_cast<int>(bits >> 52) - 1023 - 39;
  const std::uint64_t m = ((bits & kDoubleFractionMask) | (std::uint64_t{1} << 52)) >> 13;

  // Bit b_i of 2/pi is table bit i + 63 (the table starts with a zero word),
  // so W starts at table bit e + 62, which is in [22, 149]: words 0 to 5.
  std::uint64_t a[kWords];  // P = m W below bit 64 kWords, least significant word first
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < kWords; ++i) {
    const Wide w = MultiplyWide(m, TableWord(e + 62 + 64 * static_cast<int>(kWords - 1 - i)));
    const std::uint64_t sum = w.lo + carry;
    carry = w.hi + (sum < w.lo ? 1U : 0U);
    a[i] = sum;
  }

  // k mod 4 in the top two bits; the fraction F below them, rounded to the
  // nearest multiple of 4 by taking f - 1 when f >= 1/2, without branches
  // (the half is a coin toss on huge arguments).
  constexpr std::uint64_t kFractionBits = ~(std::uint64_t{3} << 62);
  const std::uint64_t negative = (a[kWords - 1] >> 61) & 1U;
  const auto quadrant = static_cast<std::uint32_t>((a[kWords - 1] >> 62) + negative) & 3U;
  a[kWords - 1] &= kFractionBits;
  const std::uint64_t flip = 0 - negative;  // all ones when negative
  std::uint64_t increment = negative;       // 2^kPoint - F = (~F + 1) mod 2^kPoint
  for (std::uint64_t& word : a) {
    word = (word ^ flip) + increment;
    increment = word < increment ? 1U : 0U;
  }
  a[kWords - 1] &= kFractionBits;

  // |f| >= 2^-45.9, so F >= 2^(kPoint - 45.9) has its leading one in the top
  // word: take 128 bits from it (zeros below the window). lz >= 2.
  const std::uint64_t high = a[kWords - 1];
  const std::uint64_t middle = a[kWords - 2];
  const std::uint64_t low = a[0];
  const int lz = std::countl_zero(high);
  const std::uint64_t top = (high << lz) | (middle >> (64 - lz));
  const std::uint64_t next = (middle << lz) | (low >> (64 - lz));
  // f = (top 2^64 + next + rest) 2^(-126 - lz), 0 <= rest < 1, top >= 2^63.
  // hi takes top's 53 leading bits exactly; lo the 11 bits below and next's 52
  // leading bits (a 63-bit integer, converted with one rounding): error below
  // 2^21 + 2^12 + 1 units of 2^(-126 - lz), against f >= 2^127 of them:
  // 2^-105.99. (Both integers fit a signed 64-bit conversion.)
  const double unit = PowerOfTwo(-126 - lz);
  const double hi = static_cast<double>(static_cast<std::int64_t>(top >> 11)) * (unit * 0x1p75);
  const auto rest = static_cast<std::int64_t>(((top & 0x7FFU) << 52) | (next >> 12));
  const double lo = static_cast<double>(rest) * (unit * 0x1p12);
  const double sign = 1.0 - 2.0 * static_cast<double>(negative);
  const DoubleDouble f = FastTwoSum(sign * hi, sign * lo);  // |lo| < ulp(hi): exact
  return {MultiplyDoubleDouble(f, {kHalfPiHi, kHalfPiLo}), 0, quadrant};
}

}  // namespace

ReducedArgument ReduceHalfPiExactly(double ax) {
  ReducedArgument a = ReduceOnThreeWords(ax);
  a.err = std::fabs(a.r.hi) * 0x1p-102;  // 2^-102.4 |r| (header)
  return a;
}


}  // namespace kluven::real48_detail
