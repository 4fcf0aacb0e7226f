// binary128 where the compiler and its library provide it (found when the
// build is configured): long double where it is binary128, else __float128
// with libquadmath; absent otherwise.
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/arithmetics/arithmetic_family.hpp"

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/step_adapters.hpp"
#endif

#if defined(KLUVEN_SUITE_BINARY128_LONG_DOUBLE) || defined(KLUVEN_SUITE_BINARY128_FLOAT128)
#include "suite/arithmetics/host_real.hpp"
#include "suite/arithmetics/kernel_arithmetic.hpp"
#include "suite/arithmetics/long_double_traits.hpp"

#include <cstdio>
#endif
#if defined(KLUVEN_SUITE_BINARY128_FLOAT128)
#include "suite/arithmetics/quad_maths.hpp"

#include <quadmath.h>
#endif

namespace kluven::suite {

#if defined(KLUVEN_SUITE_BINARY128_LONG_DOUBLE)
using Binary128Traits = LongDoubleTraits;
#elif defined(KLUVEN_SUITE_BINARY128_FLOAT128)
namespace {

// Serves binary128 through `__float128` where `long double` is not that type: sums, products and
// quotients are the compiler's own, the functions come from `QuadMaths`. `KernelArithmetic` starts
// a run at `One()` and turns the last value into figures with `Text` and `Error`.
struct Binary128Traits {
  using Real = HostReal<Quad, QuadMaths>;
  // Counts the implicit leading bit. `DecimalDigitsFor(113)` makes 36 digits of it: 113 * log10 2
  // is about 34.02, rounded up to 35, plus 1.
  int Bits() const { return 113; }
  Real One() const { return Real(1); }
  std::string Text(Real a, int digits) const {
    // Holds 36 digits with sign, point and a four-digit exponent; a longer text would be cut at
    // the buffer's size.
    char text[80];
    // The `Q` length modifier is libquadmath's; the standard `printf` family has no conversion for
    // `__float128`.
    quadmath_snprintf(text, sizeof text, "%.*Qg", digits, a.value);
    return text;
  }
  double Error(Real a, std::int32_t expected) const {
    // The subtraction is done in `Quad` and only its result is narrowed. Narrowing A first would
    // lose small errors: 1000001 + 1e-25 becomes exactly 1000001 in double, and the error would
    // read 0.
    return static_cast<double>(a.value - static_cast<Quad>(expected));
  }
};

}  // namespace
#endif

#if defined(KLUVEN_SUITE_BINARY128_LONG_DOUBLE) || defined(KLUVEN_SUITE_BINARY128_FLOAT128)
constexpr bool kHasBinary128 = true;
std::unique_ptr<Arithmetic> MakeBinary128() {
  return std::make_unique<KernelArithmetic<Binary128Traits>>("binary128", Binary128Traits{});
}
#else
constexpr bool kHasBinary128 = false;
std::unique_ptr<Arithmetic> MakeBinary128() { return nullptr; }
#endif

namespace {

#if defined(KLUVEN_SUITE_HAS_MPFR) && defined(KLUVEN_SUITE_BINARY128_LONG_DOUBLE)
std::shared_ptr<const StepsSide> Binary128Side(const std::string&, std::string&) {
  return SideOf<LongDoubleSteps>("binary128");
}
#elif defined(KLUVEN_SUITE_HAS_MPFR) && defined(KLUVEN_SUITE_BINARY128_FLOAT128)
std::shared_ptr<const StepsSide> Binary128Side(const std::string&, std::string&) {
  return SideOf<QuadSteps>("binary128");
}
#else
// The note depends on the build: `NoStepsSide` blames the missing MPFR, or says there is no
// reference when only binary128 is absent.
std::shared_ptr<const StepsSide> Binary128Side(const std::string& parameter, std::string& note) {
  return NoStepsSide(parameter, note);
}
#endif

}  // namespace

ArithmeticFamily Binary128Family() {
  ArithmeticFamily family = NamedFamily("binary128", kHasBinary128);
  family.make = [](const std::string&) { return MakeBinary128(); };
  family.stepsSide = Binary128Side;
  return family;
}

}  // namespace kluven::suite
