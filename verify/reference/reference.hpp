// The correctly rounded results of consecutive arguments of one binade, from
// a reference independent of the project's maths: MPFR, and fixed-point
// local polynomials built from MPFR coefficients (local_polynomial.hpp, which
// the worst-case search uses too), and for huge sin and cos arguments a rotation
// stepped from MPFR's values (rotation.hpp).
//
// For an argument x let F(x) = f(x) / ulp(f(x)), f in units of the 40-bit ulp
// of the result, and G = F - 1/2; the result rounded to nearest is
// (floor(G) + 1) ulps, and d = distance of G from the nearest integer (of F
// from a rounding boundary) is in [0, 1/2].
//
// Polynomial method. A run of N <= 2^18 consecutive arguments x0 + i h whose
// results stay in one binade is stepped with the degree-2 Taylor polynomial
// of G at x0 by forward differences in fixed point: a signed 64-bit integer
// part and 64 fraction bits, so the integer part is kept, not only G mod 1.
// Error of the stepped G(i) against the exact one, in ulps of the result
// (local_polynomial.hpp's account, which does not depend on the integer part):
//   Taylor remainder    M3 |h|^3 (N-1)^3 / 6 / ulp, M3 >= |f'''| on the run
//   fixed-point steps   2^-65 (1 + i + i(i-1)/2): three starting differences
//                       each rounded to 2^-64, then added exactly
//   coefficients        MPFR at 160 bits: below 2^-64 in all for N <= 2^18
// The run is taken only when that bound b is at most 2^-32; otherwise it is
// halved, and runs of 32 or fewer arguments go to MPFR one by one. Where the
// stepped fraction of G is within b of an integer the polynomial cannot
// decide, and where it is within T + b (T the hardest-case threshold) the
// argument is a candidate: both go to MPFR, which gives the result and d.
//
// Rotation method (sin and cos from 2^10, rotation.hpp): runs of at most
// 2^16 arguments from MPFR's sin and cos of the first, stepped by rotation
// in 128-bit fixed point; proven within 2^-105 absolutely, so within
// B_k <= 2^-34 + 2^-64 ulp for results of at least 2^-32. Results below
// 2^-32, near a power of two, within B_k of a rounding boundary or within
// T + B_k go to MPFR.
//
// MPFR method (each argument): f at 128 bits, to nearest: within 2^-88 ulps
// of the exact value, so when d > 2^-80 its rounding to 40 bits is the
// correct one; below that, MPFR's own correct rounding at 40 bits decides.
//
// The results follow the format: a value that rounds below 2^-128 is 0, one
// that rounds to 2^127 or beyond is HUGE_VAL (the overflow of exp).
#pragma once

#include <cstdint>
#include <memory>

#include "verify/domain/domain.hpp"

namespace kluven::verify {

struct ReferenceValue {
  double want;      // the correctly rounded result in the format
  double distance;  // d in ulps: exact to 2^-80 where MPFR decided, else within b
  bool byMpfr;
};

class Reference {
 public:
  // Arguments of the binade sign * [2^exponent, 2^(exponent+1)).
  Reference(Function fn, int sign, int exponent, Method method, double threshold);
  ~Reference();
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // The arguments m0 + i, 0 <= i < n, to be given by Next in blocks of any
  // size: the values, and the runs they come from, are those of one Compute.
  void Begin(std::uint64_t m0, std::uint64_t n);
  // The next values since Begin, at most `capacity`, into out; how many (0
  // when all have been given).
  std::uint64_t Next(std::uint64_t capacity, ReferenceValue* out);

  // out[i] for the arguments m0 + i, 0 <= i < n.
  void Compute(std::uint64_t m0, std::uint64_t n, ReferenceValue* out);

  // One argument, by MPFR.
  ReferenceValue OfArgument(double x);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// MPFR's caches of this thread (its constants), freed: at the end of a thread.
void ReleaseThreadCaches();

// f(x) by MPFR alone, for any argument of the format (for samples and edges).
ReferenceValue MpfrReference(Function fn, double x);

}  // namespace kluven::verify
