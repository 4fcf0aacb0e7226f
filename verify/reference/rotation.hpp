// sin and cos of consecutive huge arguments x_i = x0 + i h (h = ±2^(e-39) in
// binade e), stepped by rotation in fixed point, with a proven bound; the
// reference (reference.cpp) sends what the bound cannot decide to MPFR.
//
// Method. (cos x_{i+1}, sin x_{i+1}) = R (cos x_i, sin x_i), R the rotation
// by h (x_{i+1} = x_i + h exactly). Rotating by h is rotating by h mod 2π:
// MPFR's sin and cos of h reduce h themselves, so cos h and sin h are taken
// from MPFR at 160 bits when the rotation is made. A run of at most K = 2^16
// arguments starts from MPFR's sin and cos of its first argument (160 bits,
// MPFR's own reduction) and steps
//   c' = ĉ c - ŝ s,   s' = ĉ s + ŝ c
// in two's-complement fixed point of 128 bits with 124 fraction bits
// (u = 2^-124); every product is the exact product of the magnitudes cut to
// a multiple of u (error < u), the sums are exact.
//
// Bound, on the error vector e_i = w_i - (cos x_i, sin x_i), Euclidean norm:
//   start and constants  MPFR within 2^-161, then rounded to u: each value
//                        within η < 0.5001 u, so |e_0| <= √2 η < 0.708 u
//   one step             e_{i+1} = R e_i + (R̂ - R) w_i + ρ_i, where R keeps
//                        the norm, |R̂ - R| <= 2η (Frobenius), |w_i| <= 1.0001
//                        and ρ_i (two cut products a component) < 2√2 u:
//                        |e_{i+1}| < |e_i| + 3.84 u
//   over the run         |e_i| < 0.708 u + 3.84 i u < 2^18 u = 2^-106 for
//                        i < 2^16; each component's error is at most |e_i|.
//                        The restart from MPFR begins the account again.
// Taken as E = 2^-105. A stepped value v with |v| in [2^(k-1), 2^k) is read
// in ulps of the result (2^(k-40)) as F = M + f 2^-64 (40-bit M, 64-bit f,
// the bits below cut: < 2^-64), so F is within B_k = E 2^(40-k) + 2^-64 of
// the exact |y| / ulp; B_k <= 2^-34 + 2^-64 for k >= -31. v is decided (the
// exact y has v's sign, binade and rounding, and d within B_k of v's) when
// 2^-32 <= |v| < 1, v is farther than B_k ulps from both ends of its binade,
// and F's fraction is farther than B_k from 1/2. The candidates (within
// T + B_k of 1/2, T the hard-case threshold) are left undecided too, so that
// MPFR gives every hard case and its d. Results near zero (|v| < 2^-32, where
// an ulp is tiny) are always left to MPFR.
#pragma once

#include <cstdint>

namespace kluven::verify {

struct Word128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  friend bool operator==(const Word128&, const Word128&) = default;
};

// a b exactly, from 32-bit halves (every host), and the same by the
// compiler's 128-bit integer where it has one.
Word128 MultiplyPortable(std::uint64_t a, std::uint64_t b);
Word128 Multiply(std::uint64_t a, std::uint64_t b);
// a b 2^-124 cut toward zero, for magnitudes a, b < 2^126 (a fixed-point
// product of the rotation).
Word128 MultiplyShift(const Word128& a, const Word128& b);

// The stepped value of one argument in the result's terms.
struct SteppedValue {
  bool decided;
  double want;      // when decided: the correctly rounded result
  double distance;  // when decided: d in ulps, within B_k of the exact one
};

class Rotation {
 public:
  static constexpr std::uint64_t kRunLength = std::uint64_t{1} << 16;

  // Steps of sign 2^(exponent-39); f is sin when `sine`, else cos; T the
  // hard-case threshold in ulps.
  Rotation(bool sine, int sign, int exponent, double threshold);

  // From MPFR at x, the first argument of a run of at most kRunLength.
  void Start(double x);
  // out[i] for the arguments x + i h, i < n, from the start or where the
  // last call stopped; at most kRunLength since the start in all.
  void Values(std::uint64_t n, SteppedValue* out);

 private:
  struct Constant {
    Word128 magnitude;
    bool negative;
  };
  static Word128 SignedProduct(const Word128& a, const Constant& b);
  SteppedValue Value() const;
  void Step();

  bool sine_;
  Constant cosH_{}, sinH_{};
  Word128 c_{}, s_{};
  // Per position p of the leading bit of |v| (|v| in [2^(p-124), 2^(p-123))),
  // for 92 <= p < 124: the ulp, and the widths of the undecided fractions.
  double ulp_[124] = {};
  std::uint64_t boundWidth_[124] = {};
  std::uint64_t candidateWidth_[124] = {};
};

}  // namespace kluven::verify
