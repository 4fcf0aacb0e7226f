// float, double and the x87-style extended type, in the host's own functions.
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/arithmetics/arithmetic_family.hpp"
#include "suite/arithmetics/host_real.hpp"
#include "suite/arithmetics/kernel_arithmetic.hpp"
#include "suite/arithmetics/long_double_traits.hpp"
#include "suite/arithmetics/printed_number.hpp"

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/step_adapters.hpp"
#endif

#include <cfloat>
#include <limits>

namespace kluven::suite {
namespace {

struct FloatTraits {
  using Real = HostReal<float>;
  int Bits() const { return FLT_MANT_DIG; }
  Real One() const { return Real(1); }
  std::string Text(Real a, int digits) const { return PrintedDouble(static_cast<double>(a.value), digits); }
  // float converts to double exactly; the difference is exact whenever A is
  // within a factor two of N + 1 (Sterbenz), else rounded once.
  double Error(Real a, std::int32_t expected) const { return static_cast<double>(a.value) - expected; }
};

// The kernel's own double, with its maths overloads.
struct DoubleTraits {
  using Real = double;
  int Bits() const { return DBL_MANT_DIG; }
  Real One() const { return 1.0; }
  std::string Text(Real a, int digits) const { return PrintedDouble(a, digits); }
  double Error(Real a, std::int32_t expected) const { return a - expected; }
};

}  // namespace

std::unique_ptr<Arithmetic> MakeFloat() {
  return std::make_unique<KernelArithmetic<FloatTraits>>("float", FloatTraits{});
}

std::unique_ptr<Arithmetic> MakeDouble() {
  return std::make_unique<KernelArithmetic<DoubleTraits>>("double", DoubleTraits{});
}

// long double only where it is wider than double and narrower than
// binary128 (which is its own arithmetic).
#if LDBL_MANT_DIG > DBL_MANT_DIG && LDBL_MANT_DIG < 113
constexpr bool kHasExtended = true;
std::unique_ptr<Arithmetic> MakeExtended() {
  return std::make_unique<KernelArithmetic<LongDoubleTraits>>("extended", LongDoubleTraits{});
}
#else
constexpr bool kHasExtended = false;
std::unique_ptr<Arithmetic> MakeExtended() { return nullptr; }
#endif

ArithmeticFamily FloatFamily() {
  ArithmeticFamily family = NamedFamily("float");
  family.make = [](const std::string&) { return MakeFloat(); };
#if defined(KLUVEN_SUITE_HAS_MPFR)
  family.stepsSide = [](const std::string&, std::string&) { return SideOf<FloatSteps>("float"); };
#else
  family.stepsSide = NoStepsSide;
#endif
  return family;
}

ArithmeticFamily DoubleFamily() {
  ArithmeticFamily family = NamedFamily("double");
  family.make = [](const std::string&) { return MakeDouble(); };
#if defined(KLUVEN_SUITE_HAS_MPFR)
  family.stepsSide = [](const std::string&, std::string&) { return SideOf<DoubleSteps>("double"); };
#else
  family.stepsSide = NoStepsSide;
#endif
  return family;
}

ArithmeticFamily ExtendedFamily() {
  ArithmeticFamily family = NamedFamily("extended", kHasExtended);
  family.make = [](const std::string&) { return MakeExtended(); };
#if defined(KLUVEN_SUITE_HAS_MPFR)
  family.stepsSide = [](const std::string&, std::string& note) -> std::shared_ptr<const StepsSide> {
    // A long double of two doubles holds a varying number of bits: no
    // precision to round to, no ulp to count in.
    if (LDBL_MANT_DIG == 106) {
      note = "long double is a pair of doubles here, without one precision to measure its errors in; skipped";
      return nullptr;
    }
    return SideOf<LongDoubleSteps>("extended");
  };
#else
  family.stepsSide = NoStepsSide;
#endif
  return family;
}

}  // namespace kluven::suite
