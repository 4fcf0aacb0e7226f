// The accurate polynomials of sin and cos on a double-double r, |r| <= 0.7854,
// by Horner in double-double (double_double.hpp: a product 7u^2, a sum
// 3u^2 + 13u^3 < 3.01u^2, u = 2^-53). Errors relative, for an exact r; the
// reduction's error is the caller's.
#include "real48/maths/double_double.hpp"
#include "real48/maths/sin_cos_core.hpp"

namespace kluven::real48_detail {

namespace {

constexpr int kSinTerms = static_cast<int>(sizeof kAccurateSin / sizeof kAccurateSin[0] / 2);
constexpr int kCosTerms = static_cast<int>(sizeof kAccurateCos / sizeof kAccurateCos[0] / 2);

// c[0] + z (c[1] + z (...)), c as (hi, lo) pairs. When each term is at most a
// fraction q of the one before (z |h| <= q' |h_next| with q' = 1.06 q z), each
// step adds 3.01u^2 and passes on q' (7u^2 for the product, 7u^2 for z's own
// error, and the inner error): e <= (3.01 + 14 q') u^2 / (1 - q').
DoubleDouble Polynomial(DoubleDouble z, const double* c, int terms) {
  DoubleDouble h{c[2 * (terms - 1)], c[2 * (terms - 1) + 1]};
  for (int i = terms - 2; i >= 0; --i) {
    h = AddDoubleDouble({c[2 * i], c[2 * i + 1]}, MultiplyDoubleDouble(z, h));
  }
  return h;
}

}  // namespace

// sin r = r + r z S(z), z = r^2.
DoubleDouble AccurateSinOf(DoubleDouble r) {
  const DoubleDouble z = MultiplyDoubleDouble(r, r);  // 7u^2, z <= 0.617
  // S's terms fall by 1/20 at least, q' = 0.035: (3.01 + 0.49) / 0.965 = 3.63u^2.
  const DoubleDouble s = Polynomial(z, kAccurateSin, kSinTerms);
  const DoubleDouble rz = MultiplyDoubleDouble(r, z);  // 7u^2 + z's 7u^2 = 14u^2
  const DoubleDouble t = MultiplyDoubleDouble(rz, s);  // 7u^2 + 14u^2 + 3.63u^2 = 24.7u^2
  // |t| <= 0.103 |r|, sin r >= 0.897 |r|: t's error is 2.83u^2 of sin r, the
  // sum's 3.01u^2, the polynomial's 2^-114.73 (certified): 5.9u^2 = 2^-103.4.
  return AddDoubleDouble(r, t);
}

// cos r = 1 + z D(z), D(z) = -1/2 + z (kAccurateCos[0] + z (...)).
DoubleDouble AccurateCosOf(DoubleDouble r) {
  const DoubleDouble z = MultiplyDoubleDouble(r, r);  // 7u^2, z <= 0.617
  // D's terms fall by 1/12 at least, q' = 0.055: (3.01 + 0.77) / 0.945 = 4.0u^2.
  const DoubleDouble d = AddDoubleDouble({-0.5, 0}, MultiplyDoubleDouble(z, Polynomial(z, kAccurateCos, kCosTerms)));
  const DoubleDouble t = MultiplyDoubleDouble(z, d);  // 7u^2 + 7u^2 + 4.0u^2 = 18u^2, |t| <= 0.309
  // Against cos r >= 0.707: 18u^2 0.309 / 0.707 = 7.9u^2, the sum 2u^2, the
  // polynomial 2^-121.81: 9.9u^2 = 2^-102.7.
  return AddDouble(t, 1.0);
}

}  // namespace kluven::real48_detail
