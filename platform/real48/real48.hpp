// The 48-bit real: six bytes, 40 significant bits.
//
//   byte 0      exponent biased by 129; 0 means the value zero
//   bytes 1..5  39-bit fraction below an implied leading 1, byte 1 least
//               significant; bit 7 of byte 5 is the sign
//
//   value = (-1)^sign * 1.fraction * 2^(byte0 - 129)
//
// Magnitudes run from 2^-128 (about 2.9e-39) to just below 2^127 (about
// 1.7e38). There is no gradual underflow, no infinity and no NaN. Every
// operation and every maths function returns the exact result rounded to the
// nearest 48-bit real, ties to even; a result below 2^-128 after rounding is
// zero (six zero bytes), one beyond the largest is the overflow fault.
//
// Every such value is a double, so a Real48 carries its value as a double
// (zero of either sign, or at most 40 significant bits with
// 2^-128 <= |v| < 2^127; a zero shows as six zero bytes and as +0): the
// kernel's chain of operations stays in floating-point registers, and the
// six bytes are made only where they are asked for (Bytes, FromBytes).
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "real48/maths/maths.hpp"
#include "real48/maths/rounding.hpp"

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
// Excess precision (the x87 stack) would round twice; 32-bit x86 builds use
// SSE2 (-msse2 -mfpmath=sse).
#error "the 48-bit real needs double arithmetic evaluated in double (FLT_EVAL_METHOD 0)"
#endif

namespace kluven {

class Real48;
namespace real48_detail {
constexpr double ValueOf(Real48 x);
constexpr Real48 RealOfValue(double v);
}  // namespace real48_detail

class Real48 {
 public:
  using ByteArray = std::array<std::uint8_t, 6>;

  constexpr Real48() = default;
  // Exact: every 32-bit integer has at most 32 significant bits.
  constexpr Real48(std::int32_t value)  // NOLINT(google-explicit-constructor): integers convert as in arithmetic
      : value_(static_cast<double>(value)) {}

  // Any six bytes; an exponent byte of 0 is zero whatever the other bytes.
  static Real48 FromBytes(const ByteArray& bytes);
  ByteArray Bytes() const;

  // Nearest 48-bit real, ties to even; overflow is the run-time fault 205,
  // NaN the fault 207.
  static Real48 FromDouble(double value);
  // Exact.
  constexpr double ToDouble() const { return value_ + 0.0; }  // zero is +0

  constexpr bool IsZero() const { return value_ == 0; }
  constexpr bool IsNegative() const { return value_ < 0; }

  friend Real48 operator+(Real48 a, Real48 b);
  friend Real48 operator-(Real48 a, Real48 b);
  friend Real48 operator*(Real48 a, Real48 b);
  friend Real48 operator/(Real48 a, Real48 b);
  friend constexpr Real48 operator-(Real48 a) {
    a.value_ = -a.value_;
    return a;
  }

  friend constexpr bool operator==(Real48 a, Real48 b) { return a.value_ == b.value_; }
  friend constexpr bool operator!=(Real48 a, Real48 b) { return a.value_ != b.value_; }
  friend constexpr bool operator<(Real48 a, Real48 b) { return a.value_ < b.value_; }
  friend constexpr bool operator>(Real48 a, Real48 b) { return a.value_ > b.value_; }
  friend constexpr bool operator<=(Real48 a, Real48 b) { return a.value_ <= b.value_; }
  friend constexpr bool operator>=(Real48 a, Real48 b) { return a.value_ >= b.value_; }

 private:
  friend constexpr double real48_detail::ValueOf(Real48 x);
  friend constexpr Real48 real48_detail::RealOfValue(double v);

  double value_ = 0.0;
};

// Maths library, found by argument-dependent lookup. Each is correctly
// rounded over the whole format: the exact result rounded to nearest, ties
// to even.
//
// sqrt: the double square root (correctly rounded to 53 bits) rounded to 40
//   bits, which is the exact root's rounding unless the double is a 40-bit
//   midpoint; then the exact integer square root. No error bound enters.
// ln, exp, arctan, sin, cos: the project's own functions (maths/), each a fast
//   double evaluation with a proven error bound and a rounding test, a
//   double-double accurate path for the arguments that the test does not
//   decide, and an exact tier of growing precision that decides the rest.
Real48 sqrt(Real48 x);  // x < 0: fault 207
Real48 ln(Real48 x);    // x <= 0: fault 207
Real48 exp(Real48 x);   // underflows to zero; overflow: fault 205
Real48 arctan(Real48 x);
Real48 sin(Real48 x);
Real48 cos(Real48 x);
// sin x and cos x from one reduction of x, each as sin and cos give it.
struct Real48SineAndCosine {
  Real48 sine;
  Real48 cosine;
};
Real48SineAndCosine SinCos(Real48 x);

// The operations are inline, so that values stay in registers between
// operations; the rare exact paths, the maths functions and the fault
// reports are compiled out of line.
namespace real48_detail {

constexpr double ValueOf(Real48 x) { return x.value_; }
constexpr Real48 RealOfValue(double v) {
  Real48 x;
  x.value_ = v;
  return x;
}

// The six bytes as one integer word: bits 0..7 the exponent byte, 8..46 the
// fraction, 47 the sign (byte k at bits 8k..8k+7). The exact paths work on it.
inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 47;
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;

// Exact: 40 bits and the exponent range fit in a double.
inline double DoubleFromWord(std::uint64_t w) {
  const std::uint64_t biased = w & 0xFFU;
  if (biased == 0) {
    return 0.0;
  }
  const std::uint64_t signAndFraction = ((w << 16) & (std::uint64_t{1} << 63)) | ((w << 5) & (kFractionMask << 13));
  return std::bit_cast<double>(signAndFraction | ((biased - 129 + 1023) << 52));
}

// The word of a Real48 value (zero, or 40 bits within the range).
inline std::uint64_t WordFromValue(double v) {
  if (v == 0) {
    return 0;
  }
  const std::uint64_t u = std::bit_cast<std::uint64_t>(v);
  const std::uint64_t biased = ((u >> 52) & 0x7FFU) - 1023 + 129;
  return biased | ((u >> 5) & (kFractionMask << 8)) | ((u >> 16) & kSignBit);
}

inline std::uint64_t WordOf(Real48 x) { return WordFromValue(ValueOf(x)); }
inline Real48 RealOf(std::uint64_t w) { return RealOfValue(DoubleFromWord(w)); }

// Fault reports; the address reported is the return address of this call,
// that is the place of the faulting operation in its caller.
[[noreturn, gnu::noinline, gnu::cold]] void FailDivisionByZero();
[[noreturn, gnu::noinline, gnu::cold]] void FailOverflow();
[[noreturn, gnu::noinline, gnu::cold]] void FailInvalidOperation();

// Exact integer arithmetic on the significands, rounded once; false on
// overflow.
bool MultiplyWordsExactly(std::uint64_t a, std::uint64_t b, std::uint64_t& w);
bool DivideWordsExactly(std::uint64_t a, std::uint64_t b, std::uint64_t& w);
std::uint64_t SqrtWordExactly(std::uint64_t positive);

// A double result of + - * / or sqrt is the exact result correctly rounded
// to 53 bits (IEEE 754, evaluated in double). Rounding that again to 40 bits
// gives the exact result's 40-bit rounding unless it fell on a 40-bit
// midpoint: the midpoints are doubles and rounding is monotonic, so a result
// that is not a midpoint lies on the same side of every midpoint as the
// exact value. Only then does the exact path run: for a sum the rounding
// error of the double addition (exact, as in TwoSum) tells the side; for a
// product or quotient, integer arithmetic on the significands.
inline bool IsFortyBitMidpoint(double y) { return (std::bit_cast<std::uint64_t>(y) & 0x1FFFU) == 0x1000U; }

inline constexpr double kSmallestMagnitude = 0x1p-128;
inline constexpr double kOverflowMagnitude = 0x1p127;

// A rounded 40-bit value brought into the format's range: zero below the
// smallest magnitude, the overflow fault at 2^127 and beyond.
inline double IntoRange(double r) {
  const double magnitude = std::fabs(r);
  if (!(magnitude < kOverflowMagnitude)) [[unlikely]] {
    FailOverflow();
  }
  if (magnitude < kSmallestMagnitude) [[unlikely]] {
    return 0.0;
  }
  return r;
}

// At a midpoint y = fl(a + b): the exact sum is y + e with e the addition's
// rounding error (exact); e = 0 is a true tie, broken to even, otherwise the
// sum lies beyond y on e's side and rounds to the 40-bit neighbour there,
// y -+ half a 40-bit ulp (exact: y is a midpoint, so not a power of two).
inline double SumAtMidpoint(double a, double b, double y) {
  const double bb = y - a;
  const double e = (a - (y - bb)) + (b - bb);
  if (e == 0) {
    return RoundToFortyBits(y);
  }
  const double half = std::bit_cast<double>(std::bit_cast<std::uint64_t>(y) & kDoubleExponentMask) * 0x1p-40;
  return e > 0 ? y + half : y - half;
}

template <bool (*Exact)(std::uint64_t, std::uint64_t, std::uint64_t&)>
inline double ExactlyAtMidpoint(double a, double b, double /*y*/) {
  std::uint64_t exact = 0;
  if (!Exact(WordFromValue(a), WordFromValue(b), exact)) {
    FailOverflow();
  }
  return DoubleFromWord(exact);
}

// The 40-bit rounding of `y`, the double result of a op b, through
// `AtMidpoint` when y is a midpoint; zero below the range, the overflow fault
// beyond it.
template <double (*AtMidpoint)(double, double, double)>
inline double RoundArithmeticFully(double y, double a, double b) {
  if (IsFortyBitMidpoint(y)) [[unlikely]] {
    return IntoRange(AtMidpoint(a, b, y));
  }
  return IntoRange(RoundOffMidpoint(y));
}

// The biased double exponents of the format's range, 2^-128 <= |v| < 2^127.
inline constexpr std::uint64_t kLowestExponentField = 1023 - 128;
inline constexpr std::uint64_t kExponentFieldsInRange = 127 + 128;

// Whether the full rounding of y is RoundOffMidpoint(y) as it stands, that
// is y is no 40-bit midpoint and r = RoundOffMidpoint(y) lies in the range.
//
// This is the arithmetic's common case, and it keeps the chain of dependent
// operations down to RoundOffMidpoint's add and mask (on x86 two vector
// instructions on y's own register): this test reads a copy of y's bits in a
// general register and only steers a branch that is almost never taken, so
// nothing waits for it, where the full rounding's range check (IntoRange's
// compare and select on the rounded value) sat on the chain.
//
// Why it gives the full rounding's bits. When y is a midpoint the test fails.
// Otherwise the full rounding returns IntoRange(r), and IntoRange(r) is r
// unchanged exactly when 2^-128 <= |r| < 2^127. r is the bits of y plus 2^12
// with bits 0..12 cleared, so its exponent field E is bits 52..62 of
// bits(y) + 2^12 (a carry out of the fraction raises it, as in r; the sign
// bit is left out). For a finite r, |r| >= 2^-128 if and only if
// E >= 1023 - 128 (a field below that, zero and subnormals included, puts |r|
// below 2^(E - 1022) <= 2^-128), and |r| < 2^127 if and only if
// E <= 1023 + 126. The test asks for exactly these, as one unsigned compare
// of E - 895 with 255. So a passing test returns the full rounding's r, and
// every other y takes the full rounding itself: a zero result (E = 0, made +0
// there), one that rounds below 2^-128 (flushed to zero there), one at 2^127
// or beyond, also by the carry from just below it (the fault there), a
// midpoint (decided exactly there). y is never infinite or NaN (|a op b| is
// below 2^256 for values of the format); if it were, E = 2047 or a wrapped 0
// would fail the test too.
inline bool IsPlainRounding(double y) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(y);
  const std::uint64_t exponentField = ((bits + 0x1000U) >> 52) & 0x7FFU;
  return (bits & 0x1FFFU) != 0x1000U && exponentField - kLowestExponentField < kExponentFieldsInRange;
}

// The 40-bit rounding of `y`, the double result of a op b, with the full
// rounding's bits (see IsPlainRounding); overflow is the fault.
template <double (*AtMidpoint)(double, double, double)>
inline double RoundArithmetic(double y, double a, double b) {
  const double r = RoundOffMidpoint(y);
  if (!IsPlainRounding(y)) [[unlikely]] {
    return RoundArithmeticFully<AtMidpoint>(y, a, b);
  }
  return r;
}

inline double SquareRootOf(double y) {
#if defined(__GNUC__)
  return __builtin_sqrt(y);  // the instruction, without the errno call for negative arguments
#else
  return std::sqrt(y);
#endif
}

inline double SqrtValue(double a) {
  if (a == 0) {
    return 0.0;
  }
  if (a < 0) {
    FailInvalidOperation();
  }
  const double y = SquareRootOf(a);
  if (IsFortyBitMidpoint(y)) [[unlikely]] {
    return DoubleFromWord(SqrtWordExactly(WordFromValue(a)));
  }
  return RoundOffMidpoint(y);  // within range: sqrt halves the exponent
}

// Any finite double to the format, to nearest with ties to even.
inline double ValueFromDouble(double value) {
  if (value != value) {
    FailInvalidOperation();
  }
  if (value == 0) {
    return 0.0;
  }
  if (std::fabs(value) < 0x1p-129) {  // far below: also the subnormal doubles, which the rounding below does not take
    return 0.0;
  }
  if (!(std::fabs(value) <= DBL_MAX)) {
    FailOverflow();
  }
  std::uint64_t u = std::bit_cast<std::uint64_t>(value);
  u += 0xFFFU + ((u >> 13) & 1U);
  return IntoRange(std::bit_cast<double>(u & ~std::uint64_t{0x1FFF}));
}

}  // namespace real48_detail

#define KLUVEN_REAL48_INLINE [[gnu::always_inline]] inline

KLUVEN_REAL48_INLINE Real48 Real48::FromDouble(double value) {
  return real48_detail::RealOfValue(real48_detail::ValueFromDouble(value));
}
KLUVEN_REAL48_INLINE Real48 Real48::FromBytes(const ByteArray& bytes) {
  std::uint64_t w = 0;
  for (int i = 5; i >= 0; --i) {
    w = (w << 8) | bytes[static_cast<std::size_t>(i)];
  }
  return real48_detail::RealOf(w);
}
KLUVEN_REAL48_INLINE Real48::ByteArray Real48::Bytes() const {
  const std::uint64_t w = real48_detail::WordFromValue(value_);
  ByteArray bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(w >> (8 * i));
  }
  return bytes;
}

KLUVEN_REAL48_INLINE Real48 operator+(Real48 a, Real48 b) {
  const double x = real48_detail::ValueOf(a);
  const double y = real48_detail::ValueOf(b);
  return real48_detail::RealOfValue(real48_detail::RoundArithmetic<real48_detail::SumAtMidpoint>(x + y, x, y));
}
KLUVEN_REAL48_INLINE Real48 operator-(Real48 a, Real48 b) { return a + -b; }
KLUVEN_REAL48_INLINE Real48 operator*(Real48 a, Real48 b) {
  const double x = real48_detail::ValueOf(a);
  const double y = real48_detail::ValueOf(b);
  return real48_detail::RealOfValue(real48_detail::RoundArithmetic<real48_detail::ExactlyAtMidpoint<real48_detail::MultiplyWordsExactly>>(x * y, x, y));
}
KLUVEN_REAL48_INLINE Real48 operator/(Real48 a, Real48 b) {
  const double x = real48_detail::ValueOf(a);
  const double y = real48_detail::ValueOf(b);
  if (y == 0) {
    real48_detail::FailDivisionByZero();
  }
  return real48_detail::RealOfValue(real48_detail::RoundArithmetic<real48_detail::ExactlyAtMidpoint<real48_detail::DivideWordsExactly>>(x / y, x, y));
}

KLUVEN_REAL48_INLINE Real48 sqrt(Real48 x) {
  return real48_detail::RealOfValue(real48_detail::SqrtValue(real48_detail::ValueOf(x)));
}
KLUVEN_REAL48_INLINE Real48 ln(Real48 x) {
  const double v = real48_detail::ValueOf(x);
  if (!(v > 0)) {
    real48_detail::FailInvalidOperation();
  }
  return real48_detail::RealOfValue(real48_detail::Ln(v));
}
KLUVEN_REAL48_INLINE Real48 exp(Real48 x) {
  const double r = real48_detail::Exp(real48_detail::ValueOf(x));
  if (r == HUGE_VAL) [[unlikely]] {
    real48_detail::FailOverflow();
  }
  return real48_detail::RealOfValue(r);
}
KLUVEN_REAL48_INLINE Real48 arctan(Real48 x) {
  return real48_detail::RealOfValue(real48_detail::Arctan(real48_detail::ValueOf(x)));
}
KLUVEN_REAL48_INLINE Real48 sin(Real48 x) {
  return real48_detail::RealOfValue(real48_detail::Sin(real48_detail::ValueOf(x)));
}
KLUVEN_REAL48_INLINE Real48 cos(Real48 x) {
  return real48_detail::RealOfValue(real48_detail::Cos(real48_detail::ValueOf(x)));
}
KLUVEN_REAL48_INLINE Real48SineAndCosine SinCos(Real48 x) {
  const real48_detail::SineAndCosine both = real48_detail::SinCos(real48_detail::ValueOf(x));
  return {real48_detail::RealOfValue(both.sine), real48_detail::RealOfValue(both.cosine)};
}

#undef KLUVEN_REAL48_INLINE

}  // namespace kluven
