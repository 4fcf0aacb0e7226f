// The kernel in Real48: its whole 2500-iteration trajectory against MPFR's
// step-by-step 40-bit computation, byte for byte.
#include <gtest/gtest.h>

#include "kernel/kernel.hpp"
#include "mpfr_kernel.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;

TEST(Real48Kernel, TangentIsSineOverCosine) {
  const Real48 quarterPi = Real48::FromDouble(0.78539816339744830962);
  EXPECT_EQ(Hex(kluven::Tangent(quarterPi).Bytes()), Hex((kluven::sin(quarterPi) / kluven::cos(quarterPi)).Bytes()));
  // Near pi/2 the tangent is steep: at 2500 its slope is about 6.25 million, so half a 40-bit ulp
  // of the angle moves the result by some 6e-6, well inside the margin of 1.
  const Real48 nearHalfPi = kluven::arctan(Real48(2500));
  const Real48 tangent = kluven::Tangent(nearHalfPi);
  EXPECT_GT(tangent, Real48(2499));
  EXPECT_LT(tangent, Real48(2501));
}

TEST(Real48Kernel, TrajectoryEqualsMpfrAt40BitsStepByStep) {
  const FormatRange range;
  Mpfr40Kernel reference;
  Real48 a(1);
  int mismatches = 0;
  for (int i = 1; i <= 2500; ++i) {
    a = kluven::RunKernel(1, a, kluven::Tangent);
    // MPFR's flags are sticky, so they are cleared before each step to tie a range error to its
    // iteration.
    mpfr_clear_flags();
    reference.Step();
    ASSERT_EQ(mpfr_underflow_p() | mpfr_overflow_p(), 0) << "iteration " << i;
    // The accumulator has 40 bits, so the conversion to double is exact.
    const Real48::ByteArray expected = EncodeExactly(mpfr_get_d(reference.Accumulator(), MPFR_RNDN));
    // `a` is never reset to the reference, so one divergence can carry into later iterations.
    if (a.Bytes() != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "iteration " << i << ": " << Describe(a) << ", MPFR " << Hex(expected);
    }
  }
  EXPECT_EQ(mismatches, 0);
  std::printf("final %s\n", Describe(a).c_str());

  // The whole run in one call ends where the step-by-step run did.
  const Real48 whole = kluven::RunKernel(2500, Real48(1), kluven::Tangent);
  EXPECT_EQ(Hex(whole.Bytes()), Hex(a.Bytes()));
  // Exactly, each iteration adds 1, so 2500 of them take 1 to 2501.
  EXPECT_LT(Real48(2500), whole);
  EXPECT_LT(whole, Real48(2502));
}

}  // namespace
