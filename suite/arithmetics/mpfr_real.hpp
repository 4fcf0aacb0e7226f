// An MPFR number for the kernel: each operation and maths function correctly
// rounded to nearest at the precision of its first operand. Integers made by
// the kernel itself (its 1) are exact at 32 bits and take no part in the
// precision of a result.
#pragma once

#include <mpfr.h>

#include <cstdint>

namespace kluven::suite {

class MpfrReal {
 public:
  explicit MpfrReal(std::int32_t integer, mpfr_prec_t bits = 32) {
    mpfr_init2(x_, bits);
    mpfr_set_si(x_, integer, MPFR_RNDN);
  }
  // `x` rounded to nearest at `bits`.
  MpfrReal(mpfr_srcptr x, mpfr_prec_t bits) {
    mpfr_init2(x_, bits);
    mpfr_set(x_, x, MPFR_RNDN);
  }
  MpfrReal(const MpfrReal& other) {
    mpfr_init2(x_, mpfr_get_prec(other.x_));
    mpfr_set(x_, other.x_, MPFR_RNDN);
  }
  MpfrReal(MpfrReal&& other) noexcept {
    mpfr_init2(x_, mpfr_get_prec(other.x_));
    mpfr_swap(x_, other.x_);
  }
  MpfrReal& operator=(const MpfrReal& other) {
    if (this != &other) {
      mpfr_set_prec(x_, mpfr_get_prec(other.x_));
      mpfr_set(x_, other.x_, MPFR_RNDN);
    }
    return *this;
  }
  MpfrReal& operator=(MpfrReal&& other) noexcept {
    mpfr_swap(x_, other.x_);
    return *this;
  }
  ~MpfrReal() { mpfr_clear(x_); }

  mpfr_srcptr Get() const { return x_; }
  mpfr_ptr Get() { return x_; }

  friend MpfrReal operator+(const MpfrReal& a, const MpfrReal& b) { return Binary(mpfr_add, a, b); }
  friend MpfrReal operator*(const MpfrReal& a, const MpfrReal& b) { return Binary(mpfr_mul, a, b); }
  friend MpfrReal operator/(const MpfrReal& a, const MpfrReal& b) { return Binary(mpfr_div, a, b); }
  friend MpfrReal sqrt(const MpfrReal& x) { return Unary(mpfr_sqrt, x); }
  friend MpfrReal ln(const MpfrReal& x) { return Unary(mpfr_log, x); }
  friend MpfrReal exp(const MpfrReal& x) { return Unary(mpfr_exp, x); }
  friend MpfrReal arctan(const MpfrReal& x) { return Unary(mpfr_atan, x); }
  friend MpfrReal sin(const MpfrReal& x) { return Unary(mpfr_sin, x); }
  friend MpfrReal cos(const MpfrReal& x) { return Unary(mpfr_cos, x); }

 private:
  struct Precision {
    mpfr_prec_t bits;
  };
  explicit MpfrReal(Precision precision) { mpfr_init2(x_, precision.bits); }

  using UnaryFn = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  using BinaryFn = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
  static MpfrReal Unary(UnaryFn f, const MpfrReal& x) {
    MpfrReal r(Precision{mpfr_get_prec(x.x_)});
    f(r.x_, x.x_, MPFR_RNDN);
    return r;
  }
  static MpfrReal Binary(BinaryFn f, const MpfrReal& a, const MpfrReal& b) {
    MpfrReal r(Precision{mpfr_get_prec(a.x_)});
    f(r.x_, a.x_, b.x_, MPFR_RNDN);
    return r;
  }

  mpfr_t x_;
};

}  // namespace kluven::suite
