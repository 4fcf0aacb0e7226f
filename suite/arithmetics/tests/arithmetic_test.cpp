// Each arithmetic against a reference run of the same chain: MPFR step by
// step at the arithmetic's precision where the arithmetic is correctly
// rounded (mpfr, real48), the kernel run directly on the host type where it
// is not (float, double). The final A's text must give back the value bit
// for bit, and its error must be the exact difference rounded once.
#include "suite/arithmetics/arithmetic.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <math.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace kluven::suite;

// A value of `bits` precision, cleared on scope exit.
class Mpfr {
 public:
  explicit Mpfr(mpfr_prec_t bits) { mpfr_init2(x_, bits); }
  ~Mpfr() { mpfr_clear(x_); }
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;
  mpfr_ptr get() { return x_; }

 private:
  mpfr_t x_;
};

// The kernel in MPFR at `bits`, every step rounded to nearest, the tangent
// as sin / cos with cos first: the final A into `a`.
void ReferenceKernel(mpfr_ptr a, std::int32_t iterations) {
  const mpfr_prec_t bits = mpfr_get_prec(a);
  Mpfr s(bits), r(bits), l(bits), e(bits), t(bits), c(bits), n(bits), u(bits);
  mpfr_set_ui(a, 1, MPFR_RNDN);
  for (std::int32_t i = 0; i < iterations; ++i) {
    mpfr_mul(s.get(), a, a, MPFR_RNDN);
    mpfr_sqrt(r.get(), s.get(), MPFR_RNDN);
    mpfr_log(l.get(), r.get(), MPFR_RNDN);
    mpfr_exp(e.get(), l.get(), MPFR_RNDN);
    mpfr_atan(t.get(), e.get(), MPFR_RNDN);
    mpfr_cos(c.get(), t.get(), MPFR_RNDN);
    mpfr_sin(n.get(), t.get(), MPFR_RNDN);
    mpfr_div(u.get(), n.get(), c.get(), MPFR_RNDN);
    mpfr_add_ui(a, u.get(), 1, MPFR_RNDN);
  }
}

// The chain written out in the host type T with C's functions of T: an
// account of the kernel independent of the suite's types.
template <typename T, T (*Sqrt)(T), T (*Log)(T), T (*Exp)(T), T (*Atan)(T), T (*Sin)(T), T (*Cos)(T)>
T HostChain(std::int32_t iterations) {
  T a = 1;
  for (std::int32_t i = 0; i < iterations; ++i) {
    const T t = Atan(Exp(Log(Sqrt(a * a))));
    const T c = Cos(t);
    a = Sin(t) / c + T(1);
  }
  return a;
}

void HostFloatKernel(mpfr_ptr a, std::int32_t iterations) {
  mpfr_set_flt(a, HostChain<float, sqrtf, logf, expf, atanf, sinf, cosf>(iterations), MPFR_RNDN);
}

void HostDoubleKernel(mpfr_ptr a, std::int32_t iterations) {
  mpfr_set_d(a, HostChain<double, sqrt, log, exp, atan, sin, cos>(iterations), MPFR_RNDN);
}

std::unique_ptr<Arithmetic> Make(const std::string& name) {
  std::string problem;
  auto arithmetic = MakeArithmetic(name, problem);
  EXPECT_NE(arithmetic, nullptr) << name << ": " << problem;
  return arithmetic;
}

TEST(Arithmetic, FinalAAndErrorAreThoseOfTheReferenceRun) {
  const struct {
    const char* name;
    int bits;
    std::int32_t iterations;
    std::function<void(mpfr_ptr, std::int32_t)> reference;
    const char* why;
  } cases[] = {
      {"float", 24, 2500, HostFloatKernel, "every step in float"},
      {"double", 53, 2500, HostDoubleKernel, "the kernel's double"},
      {"real48", 40, 2500, ReferenceKernel, "correctly rounded at 40 bits"},
      {"mpfr:2", 2, 300, ReferenceKernel, "the least precision: A sticks at 2"},
      {"mpfr:53", 53, 2500, ReferenceKernel, "double's precision, correctly rounded"},
      {"mpfr:1024", 1024, 40, ReferenceKernel, "the most precision: the error is below double's range of ulps"},
      {"mpfr:113", 113, 1, ReferenceKernel, "a single iteration"},
  };
  for (const auto& c : cases) {
    std::string problem;
    if (std::string(c.name).starts_with("mpfr") && MakeMpfr(2) == nullptr) {
      continue;
    }
    const auto arithmetic = Make(c.name);
    ASSERT_NE(arithmetic, nullptr);
    EXPECT_EQ(arithmetic->Name(), c.name);
    EXPECT_EQ(arithmetic->PrecisionBits(), c.bits) << c.name;
    arithmetic->RunPass(c.iterations);
    const Accuracy accuracy = arithmetic->LastAccuracy(c.iterations);

    Mpfr expected(c.bits);
    c.reference(expected.get(), c.iterations);
    Mpfr printed(c.bits);
    ASSERT_EQ(mpfr_set_str(printed.get(), accuracy.finalA.c_str(), 10, MPFR_RNDN), 0) << accuracy.finalA;
    EXPECT_TRUE(mpfr_equal_p(printed.get(), expected.get())) << c.name << " (" << c.why << "): " << accuracy.finalA;

    Mpfr error(c.bits + 64);
    mpfr_sub_si(error.get(), expected.get(), c.iterations + 1, MPFR_RNDN);
    EXPECT_EQ(accuracy.error, mpfr_get_d(error.get(), MPFR_RNDN)) << c.name << " (" << c.why << ")";
    EXPECT_EQ(accuracy.relativeError, accuracy.error / (c.iterations + 1)) << c.name;
  }
}

TEST(Arithmetic, TrajectoryStepsTheSameChainAsTheWholeRun) {
  constexpr std::int32_t kIterations = 300;
  for (const std::string& name : AvailableArithmetics()) {
    const auto arithmetic = Make(name);
    ASSERT_NE(arithmetic, nullptr);
    const std::vector<double> trajectory = arithmetic->ErrorTrajectory(kIterations, 1000);
    ASSERT_EQ(trajectory.size(), static_cast<std::size_t>(kIterations)) << name << ": a column an iteration";
    for (const std::int32_t n : {1, 17, kIterations}) {
      arithmetic->RunPass(n);
      EXPECT_EQ(trajectory[static_cast<std::size_t>(n - 1)], std::fabs(arithmetic->LastAccuracy(n).error))
          << name << " after " << n << " iterations";
    }
    // Seven columns of 300 iterations: column c holds the i with
    // (i - 1) * 7 / 300 == c, so they start at 1, 44, 87, 130, 173, 216, 259.
    const std::vector<double> columns = arithmetic->ErrorTrajectory(kIterations, 7);
    ASSERT_EQ(columns.size(), 7U) << name;
    const std::size_t starts[] = {0, 43, 86, 129, 172, 215, 258, 300};
    for (std::size_t c = 0; c < 7; ++c) {
      EXPECT_EQ(columns[c], *std::max_element(trajectory.begin() + static_cast<std::ptrdiff_t>(starts[c]),
                                              trajectory.begin() + static_cast<std::ptrdiff_t>(starts[c + 1])))
          << name << ", column " << c;
    }
  }
}

TEST(AccuracyOf, BitsOfAgreementAreMinusLog2OfTheRelativeErrorCappedAtThePrecision) {
  const struct {
    double error;
    std::int32_t iterations;
    double bits;
    const char* why;
  } cases[] = {
      {0.0, 2500, 53, "no error: the precision"},
      {std::ldexp(1.0, -20), 1023, 30, "2^-20 at N + 1 = 2^10"},
      {-std::ldexp(1.0, -20), 1023, 30, "the sign does not count"},
      {-2499.0, 2500, -std::log2(2499.0 / 2501.0), "all but lost"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AccuracyOf("x", c.error, c.iterations, 53).bitsOfAgreement, c.bits) << c.why;
  }
}

TEST(DecimalDigitsFor, TellsEveryValueOfTheSignificandApart) {
  const struct {
    int bits;
    int digits;
  } cases[] = {{2, 2}, {24, 9}, {40, 14}, {53, 17}, {64, 21}, {113, 36}, {1024, 310}};
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalDigitsFor(c.bits), c.digits) << c.bits << " bits";
  }
}

TEST(MakeArithmetic, NamesTheProblemWithABadName) {
  const struct {
    const char* name;
    const char* problem;
  } cases[] = {
      {"quad", "unknown arithmetic 'quad'"},
      {"", "unknown arithmetic ''"},
      {"Double", "unknown arithmetic 'Double'"},
      {"mpfr", "unknown arithmetic 'mpfr'"},
      {"mpfr:", "mpfr precision '' is not a whole number"},
      {"mpfr:6x", "mpfr precision '6x' is not a whole number"},
      {"mpfr:-5", "mpfr precision '-5' is not a whole number"},
      {"mpfr:1", "mpfr precision 1 is out of range 2..1024"},
      {"mpfr:1025", "mpfr precision 1025 is out of range 2..1024"},
      {"mpfr:99999999999", "mpfr precision 99999999999 is out of range 2..1024"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(MakeArithmetic(c.name, problem), nullptr) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
}

}  // namespace
