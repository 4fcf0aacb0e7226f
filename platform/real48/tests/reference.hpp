// Test-side model of the 48-bit real, built on MPFR: exact encoding and
// decoding (by frexp/ldexp, independent of the bit twiddling under test) and
// the correctly rounded result of an operation in the format.
//
// MPFR runs at precision 40 with the format's exponent range: 2^-128 is MPFR's
// 0.1 x 2^-127 (emin = -127) and the largest value is below 2^127 (emax = 127).
// MPFR raises its underflow flag exactly when the result rounded to 40 bits
// with an unbounded exponent is below 2^-128, which is where the format gives
// zero; so an underflow is expected as six zero bytes whatever value MPFR put
// in the variable. (mpfr_subnormalize is not used: it would round again to
// fewer bits, a gradual underflow the format does not have.) The overflow flag
// is the overflow fault.
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "real48/real48.hpp"

namespace real48_reference {

using kluven::Real48;

inline double DecodeExactly(const Real48::ByteArray& b) {
  if (b[0] == 0) {
    return 0.0;
  }
  std::uint64_t fraction = b[5] & 0x7FU;
  for (int i = 4; i >= 1; --i) {
    fraction = (fraction << 8) | b[static_cast<std::size_t>(i)];
  }
  const double magnitude = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -39), b[0] - 129);
  return (b[5] & 0x80U) != 0 ? -magnitude : magnitude;
}

// `value` must be zero or have at most 40 significant bits within the range.
inline Real48::ByteArray EncodeExactly(double value) {
  Real48::ByteArray b{};
  if (value == 0) {
    return b;
  }
  int exponent = 0;
  const double half = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  const auto fraction = static_cast<std::uint64_t>(std::ldexp(2 * half - 1, 39));
  b[0] = static_cast<std::uint8_t>(exponent - 1 + 129);
  for (std::size_t i = 1; i <= 5; ++i) {
    b[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  if (value < 0) {
    b[5] = static_cast<std::uint8_t>(b[5] | 0x80U);
  }
  return b;
}

inline std::string Hex(const Real48::ByteArray& b) {
  char text[32];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4], b[5]);
  return text;
}

inline std::string Describe(Real48 x) {
  char text[40];
  std::snprintf(text, sizeof text, " (%.17g)", DecodeExactly(x.Bytes()));
  return Hex(x.Bytes()) + text;
}

enum class Outcome { kValue, kOverflow, kDivisionByZero, kInvalid };

struct Expected {
  Outcome outcome = Outcome::kValue;
  Real48::ByteArray bytes{};
};

// Sets MPFR's exponent range to the format's for the scope.
class FormatRange {
 public:
  FormatRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(-127);
    mpfr_set_emax(127);
  }
  ~FormatRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  FormatRange(const FormatRange&) = delete;
  FormatRange& operator=(const FormatRange&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

// A 40-bit MPFR variable.
class Mpfr40 {
 public:
  Mpfr40() { mpfr_init2(value_, 40); }
  explicit Mpfr40(Real48 x) : Mpfr40() { mpfr_set_d(value_, DecodeExactly(x.Bytes()), MPFR_RNDN); }
  ~Mpfr40() { mpfr_clear(value_); }
  Mpfr40(const Mpfr40&) = delete;
  Mpfr40& operator=(const Mpfr40&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// The outcome of the MPFR computation just done into `result` (flags cleared
// before it).
inline Expected Classify(mpfr_ptr result) {
  Expected e;
  if (mpfr_overflow_p() != 0) {
    e.outcome = Outcome::kOverflow;
  } else if (mpfr_underflow_p() == 0) {
    e.bytes = EncodeExactly(mpfr_get_d(result, MPFR_RNDN));
  }
  return e;
}

using BinaryMpfr = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
using UnaryMpfr = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

inline Expected ExpectBinary(BinaryMpfr op, Real48 a, Real48 b) {
  const FormatRange range;
  Mpfr40 x(a);
  Mpfr40 y(b);
  Mpfr40 r;
  if (op == mpfr_div && mpfr_zero_p(y.get()) != 0) {
    return {Outcome::kDivisionByZero, {}};
  }
  mpfr_clear_flags();
  op(r.get(), x.get(), y.get(), MPFR_RNDN);
  return Classify(r.get());
}

inline Expected ExpectUnary(UnaryMpfr fn, Real48 a) {
  const FormatRange range;
  Mpfr40 x(a);
  Mpfr40 r;
  const bool negative = mpfr_sgn(x.get()) < 0;
  const bool zero = mpfr_zero_p(x.get()) != 0;
  if ((fn == mpfr_sqrt && negative) || (fn == mpfr_log && (negative || zero))) {
    return {Outcome::kInvalid, {}};
  }
  mpfr_clear_flags();
  fn(r.get(), x.get(), MPFR_RNDN);
  return Classify(r.get());
}

// fn(x) for any double x, rounded to 40 bits in the format's exponent range
// (the value the maths functions give on doubles): 0 where MPFR underflows,
// HUGE_VAL where it overflows.
inline double ReferenceValue(UnaryMpfr fn, double x) {
  const FormatRange range;
  mpfr_t in;
  mpfr_t out;
  mpfr_init2(in, 53);
  mpfr_init2(out, 40);
  mpfr_set_d(in, x, MPFR_RNDN);
  mpfr_clear_flags();
  fn(out, in, MPFR_RNDN);
  double result = mpfr_get_d(out, MPFR_RNDN);
  if (mpfr_overflow_p() != 0) {
    result = HUGE_VAL;
  } else if (mpfr_underflow_p() != 0) {
    result = 0.0;
  }
  mpfr_clear(in);
  mpfr_clear(out);
  return result;
}

// Random arguments: a fixed seed, or KLUVEN_REAL48_SEED; KLUVEN_REAL48_CASES
// overrides the number of cases per operation. Sanitizer builds run a tenth
// of the cases by default.
inline std::uint64_t TestSeed() {
  const char* text = std::getenv("KLUVEN_REAL48_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 0) : 20261222U;
}

inline int CaseCount() {
  if (const char* text = std::getenv("KLUVEN_REAL48_CASES")) {
    return std::atoi(text);
  }
#if defined(__SANITIZE_ADDRESS__)
  return 100'000;
#else
  return 1'000'000;
#endif
}

class RandomReals {
 public:
  explicit RandomReals(std::uint64_t seed) : engine_(seed) {}

  // Any bit pattern with a nonzero exponent.
  Real48 AnyValue() {
    const std::uint64_t bits = engine_();
    Real48::ByteArray b{};
    b[0] = static_cast<std::uint8_t>(1 + (bits >> 8) % 255);
    for (std::size_t i = 1; i < 6; ++i) {
      b[i] = static_cast<std::uint8_t>(bits >> (8 * (i + 1)));
    }
    return Real48::FromBytes(b);
  }

  Real48 AnyPositive() { return Magnitude(AnyValue()); }

  // A value with the same sign as any and its biased exponent within
  // `spread` of `near`'s (for additions that cancel or just touch).
  Real48 NearExponent(Real48 near, int spread) {
    Real48::ByteArray b = AnyValue().Bytes();
    const int delta = static_cast<int>(engine_() % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
    const int exponent = near.Bytes()[0] + delta;
    b[0] = static_cast<std::uint8_t>(exponent < 1 ? 1 : exponent > 255 ? 255 : exponent);
    return Real48::FromBytes(b);
  }

  // Uniform in [low, high), cut to 40 significant bits.
  Real48 Uniform(double low, double high) {
    const double value = std::uniform_real_distribution<double>(low, high)(engine_);
    int exponent = 0;
    const double half = std::frexp(value, &exponent);
    return Real48::FromBytes(EncodeExactly(std::ldexp(std::trunc(std::ldexp(half, 40)), exponent - 40)));
  }

  bool Coin() { return (engine_() & 1U) != 0; }

  static Real48 Magnitude(Real48 x) {
    Real48::ByteArray b = x.Bytes();
    b[5] = static_cast<std::uint8_t>(b[5] & 0x7FU);
    return Real48::FromBytes(b);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace real48_reference
