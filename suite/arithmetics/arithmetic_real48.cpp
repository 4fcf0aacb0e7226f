// The project's 48-bit real.
#include "real48/real48.hpp"
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/arithmetics/arithmetic_family.hpp"
#include "suite/arithmetics/kernel_arithmetic.hpp"
#include "suite/arithmetics/printed_number.hpp"

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/step_adapters.hpp"
#endif

namespace kluven::suite {
namespace {

// Gives the kernel the project's `Real48` directly, with its own operators and functions; only the
// figures at the end pass through double.
struct Real48Traits {
  using Real = Real48;
  // Gives 14 printed digits: 40 * log10 2 is about 12.04, rounded up to 13, plus 1.
  int Bits() const { return 40; }
  Real One() const { return Real48(1); }
  // ToDouble is exact, so the double's digits are the real's.
  std::string Text(Real a, int digits) const { return PrintedDouble(a.ToDouble(), digits); }
  // Both sides are exact in double, whose 53 bits hold a 40-bit significand and any 32-bit
  // integer, so only the subtraction can round.
  double Error(Real a, std::int32_t expected) const { return a.ToDouble() - expected; }
};

}  // namespace

std::unique_ptr<Arithmetic> MakeReal48() {
  return std::make_unique<KernelArithmetic<Real48Traits>>("real48", Real48Traits{});
}

// The lambdas ignore their parameter, which is empty for a family of one name.
ArithmeticFamily Real48Family() {
  ArithmeticFamily family = NamedFamily("real48");
  family.make = [](const std::string&) { return MakeReal48(); };
#if defined(KLUVEN_SUITE_HAS_MPFR)
  family.stepsSide = [](const std::string&, std::string&) { return SideOf<Real48Steps>("real48"); };
#else
  family.stepsSide = NoStepsSide;
#endif
  return family;
}

}  // namespace kluven::suite
