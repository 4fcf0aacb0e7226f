// binary128 where the compiler and its library provide it (found when the
// build is configured): long double where it is binary128, else __float128
// with libquadmath; absent otherwise.
#include "suite/arithmetics/arithmetic.hpp"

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

struct Binary128Traits {
  using Real = HostReal<Quad, QuadMaths>;
  int Bits() const { return 113; }
  Real One() const { return Real(1); }
  std::string Text(Real a, int digits) const {
    char text[80];
    quadmath_snprintf(text, sizeof text, "%.*Qg", digits, a.value);
    return text;
  }
  double Error(Real a, std::int32_t expected) const {
    return static_cast<double>(a.value - static_cast<Quad>(expected));
  }
};

}  // namespace
#endif

#if defined(KLUVEN_SUITE_BINARY128_LONG_DOUBLE) || defined(KLUVEN_SUITE_BINARY128_FLOAT128)
std::unique_ptr<Arithmetic> MakeBinary128() {
  return std::make_unique<KernelArithmetic<Binary128Traits>>("binary128", Binary128Traits{});
}
#else
std::unique_ptr<Arithmetic> MakeBinary128() { return nullptr; }
#endif

}  // namespace kluven::suite
