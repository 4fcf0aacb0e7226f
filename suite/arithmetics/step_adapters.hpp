// Each arithmetic of the suite as an adapter of suite/steps/step_error.hpp:
// its type, and the exact conversions to and from MPFR. Needs MPFR; the
// binary128 adapter for __float128 needs KLUVEN_SUITE_BINARY128_FLOAT128.
#pragma once

#include "real48/real48.hpp"
#include "suite/arithmetics/host_real.hpp"
#include "suite/arithmetics/mpfr_real.hpp"
#include "suite/arithmetics/plugin_exact.hpp"
#include "suite/arithmetics/plugin_values.hpp"

#include <mpfr.h>

#include <cfloat>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#if defined(KLUVEN_SUITE_BINARY128_FLOAT128)
#include "suite/arithmetics/quad_maths.hpp"
#endif

namespace kluven::suite {

struct FloatSteps {
  using Real = HostReal<float>;
  int Bits() const { return FLT_MANT_DIG; }
  Real One() const { return Real(1); }
  MpfrReal Exact(const Real& x, mpfr_prec_t bits) const {
    MpfrReal r(0, bits);
    mpfr_set_flt(r.Get(), x.value, MPFR_RNDN);
    return r;
  }
  Real Rounded(const MpfrReal& x) const { return Real::Of(mpfr_get_flt(x.Get(), MPFR_RNDN)); }
};

struct DoubleSteps {
  using Real = double;
  int Bits() const { return DBL_MANT_DIG; }
  Real One() const { return 1.0; }
  MpfrReal Exact(Real x, mpfr_prec_t bits) const {
    MpfrReal r(0, bits);
    mpfr_set_d(r.Get(), x, MPFR_RNDN);
    return r;
  }
  Real Rounded(const MpfrReal& x) const { return mpfr_get_d(x.Get(), MPFR_RNDN); }
};

// long double in any binary format of one precision (x87 extended,
// binary128); MPFR converts it exactly and rounds to it correctly.
struct LongDoubleSteps {
  using Real = HostReal<long double>;
  int Bits() const { return LDBL_MANT_DIG; }
  Real One() const { return Real(1); }
  MpfrReal Exact(const Real& x, mpfr_prec_t bits) const {
    MpfrReal r(0, bits);
    mpfr_set_ld(r.Get(), x.value, MPFR_RNDN);
    return r;
  }
  Real Rounded(const MpfrReal& x) const { return Real::Of(mpfr_get_ld(x.Get(), MPFR_RNDN)); }
};

#if defined(KLUVEN_SUITE_BINARY128_FLOAT128)
// __float128 through its significand in four 32-bit pieces, since MPFR's
// own conversions of it are an option of MPFR's build.
struct QuadSteps {
  using Real = HostReal<Quad, QuadMaths>;
  static constexpr int kPieces = 4;
  int Bits() const { return 113; }
  Real One() const { return Real(1); }
  MpfrReal Exact(const Real& x, mpfr_prec_t bits) const {
    MpfrReal r(0, bits);  // every partial sum is a head of the significand: exact
    int exponent = 0;
    Quad rest = frexpq(fabsq(x.value), &exponent);
    for (int k = 0; k < kPieces; ++k) {
      rest = ldexpq(rest, 32);
      const Quad piece = floorq(rest);
      rest -= piece;
      mpfr_mul_2ui(r.Get(), r.Get(), 32, MPFR_RNDN);
      mpfr_add_ui(r.Get(), r.Get(), static_cast<unsigned long>(piece), MPFR_RNDN);
    }
    mpfr_mul_2si(r.Get(), r.Get(), exponent - 32 * kPieces, MPFR_RNDN);
    if (x.value < 0) {
      mpfr_neg(r.Get(), r.Get(), MPFR_RNDN);
    }
    return r;
  }
  Real Rounded(const MpfrReal& x) const {
    MpfrReal rest(x.Get(), Bits());
    if (mpfr_zero_p(rest.Get())) {
      return Real(0);
    }
    const bool negative = mpfr_sgn(rest.Get()) < 0;
    const auto exponent = mpfr_get_exp(rest.Get());
    mpfr_abs(rest.Get(), rest.Get(), MPFR_RNDN);
    mpfr_mul_2si(rest.Get(), rest.Get(), -exponent, MPFR_RNDN);
    Quad q = 0;
    for (int k = 0; k < kPieces; ++k) {
      mpfr_mul_2ui(rest.Get(), rest.Get(), 32, MPFR_RNDN);
      const unsigned long piece = mpfr_get_ui(rest.Get(), MPFR_RNDZ);
      mpfr_sub_ui(rest.Get(), rest.Get(), piece, MPFR_RNDN);
      q = ldexpq(q, 32) + static_cast<Quad>(piece);
    }
    q = ldexpq(q, static_cast<int>(exponent) - 32 * kPieces);
    return Real::Of(negative ? -q : q);
  }
};
#endif

struct Real48Steps {
  using Real = Real48;
  int Bits() const { return 40; }
  Real One() const { return Real48(1); }
  MpfrReal Exact(Real x, mpfr_prec_t bits) const {
    MpfrReal r(0, bits);
    mpfr_set_d(r.Get(), x.ToDouble(), MPFR_RNDN);
    return r;
  }
  // Rounded to 40 bits first, so that the double holds the result exactly
  // and no second rounding happens.
  Real Rounded(const MpfrReal& x) const {
    const MpfrReal r(x.Get(), Bits());
    return Real48::FromDouble(mpfr_get_d(r.Get(), MPFR_RNDN));
  }
};

struct MpfrSteps {
  using Real = MpfrReal;
  int bits;
  int Bits() const { return bits; }
  Real One() const { return Real(1, bits); }
  MpfrReal Exact(const Real& x, mpfr_prec_t precision) const { return MpfrReal(x.Get(), precision); }
  Real Rounded(const MpfrReal& x) const { return MpfrReal(x.Get(), bits); }
};

// A plugin's double over its own maths functions.
struct PluginDoubleSteps {
  using Real = PluginDouble;
  const kluven_double_maths* table = nullptr;
  int Bits() const { return DBL_MANT_DIG; }
  Real One() const { return Real(1); }
  MpfrReal Exact(const Real& x, mpfr_prec_t bits) const { return DoubleSteps{}.Exact(x.value, bits); }
  Real Rounded(const MpfrReal& x) const { return Real::Of(DoubleSteps{}.Rounded(x)); }
};

// A plugin's number type, through its exact text and its from_double.
struct PluginSteps {
  using Real = PluginValue;
  const kluven_arithmetic* table = nullptr;
  int Bits() const { return table->precision_bits; }
  Real One() const { return Real(1); }
  MpfrReal Exact(const Real& x, mpfr_prec_t bits) const { return ExactValue(x, bits); }
  // x rounded to the type's precision, then built from doubles of 53 bits
  // each: exact for a binary type that adds such pieces exactly.
  Real Rounded(const MpfrReal& x) const {
    MpfrReal rest(x.Get(), Bits());
    double piece = mpfr_get_d(rest.Get(), MPFR_RNDN);
    Real sum = Real::FromDouble(piece);
    for (int bits = DBL_MANT_DIG; bits < Bits() && piece != 0; bits += DBL_MANT_DIG) {
      mpfr_sub_d(rest.Get(), rest.Get(), piece, MPFR_RNDN);
      piece = mpfr_get_d(rest.Get(), MPFR_RNDN);
      sum = sum + Real::FromDouble(piece);
    }
    return sum;
  }
};

// What must be in force while an adapter is measured: nothing, but a
// plugin's table for a plugin's.
struct NothingInForce {};
template <typename Adapter>
NothingInForce InForce(const Adapter&) {
  return {};
}
inline PluginScope InForce(const PluginSteps& adapter) { return PluginScope({adapter.table, nullptr}); }
inline PluginScope InForce(const PluginDoubleSteps& adapter) { return PluginScope({nullptr, adapter.table}); }

// An arithmetic's step side: its row name and its adapter.
struct StepsSide {
  std::string name;
  std::string pluginPath;  // the shared library of a plugin's; empty for the built-in ones
  std::variant<FloatSteps, DoubleSteps, LongDoubleSteps,
#if defined(KLUVEN_SUITE_BINARY128_FLOAT128)
               QuadSteps,
#endif
               Real48Steps, MpfrSteps, PluginSteps, PluginDoubleSteps>
      adapter;
};

template <typename Adapter>
std::shared_ptr<const StepsSide> SideOf(std::string name, Adapter adapter = {}, std::string pluginPath = "") {
  return std::make_shared<const StepsSide>(StepsSide{std::move(name), std::move(pluginPath), std::move(adapter)});
}

}  // namespace kluven::suite
