// MPFR at any precision from 2 to 1024 bits, when the build found MPFR.
#include "suite/arithmetics/arithmetic.hpp"

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/kernel_arithmetic.hpp"
#include "suite/arithmetics/mpfr_real.hpp"

#include <mpfr.h>

#include <vector>
#endif

namespace kluven::suite {

#if defined(KLUVEN_SUITE_HAS_MPFR)
namespace {

struct MpfrTraits {
  using Real = MpfrReal;
  int bits;

  int Bits() const { return bits; }
  // Every value of a run takes the precision of its start.
  Real One() const { return Real(1, bits); }
  std::string Text(const Real& a, int digits) const {
    const int length = mpfr_snprintf(nullptr, 0, "%.*Rg", digits, a.Get());
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    mpfr_snprintf(text.data(), text.size(), "%.*Rg", digits, a.Get());
    return text.data();
  }
  // Exact in MPFR (the difference of a `bits`-bit value and a 32-bit integer
  // fits in bits + 64), then rounded once to double.
  double Error(const Real& a, std::int32_t expected) const {
    mpfr_t difference;
    mpfr_init2(difference, bits + 64);
    mpfr_sub_si(difference, a.Get(), expected, MPFR_RNDN);
    const double error = mpfr_get_d(difference, MPFR_RNDN);
    mpfr_clear(difference);
    return error;
  }
};

}  // namespace

std::unique_ptr<Arithmetic> MakeMpfr(int bits) {
  return std::make_unique<KernelArithmetic<MpfrTraits>>("mpfr:" + std::to_string(bits), MpfrTraits{bits});
}
#else
std::unique_ptr<Arithmetic> MakeMpfr(int) { return nullptr; }
#endif

}  // namespace kluven::suite
