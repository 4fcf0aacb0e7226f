// The step errors against faults put into the 48-bit real on purpose: an ln
// two ulps off for some inputs, a +1 that truncates. Each must show in its
// own row and nowhere else, and the ln fault in ln's part of the final
// error. Also: the replayed parts add up to the arithmetic's error, the
// steps taken one by one are the kernel, the adapters round as MPFR does,
// the 48-bit real and MPFR are correctly rounded at every step of the
// default run yet show their rounding against the wider reference, and the
// shares are the parts over the final error.
#include "suite/arithmetics/step_adapters.hpp"
#include "suite/steps/step_analysis.hpp"
#include "suite/steps/step_error.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;
using kluven::Real48;

// The 48-bit real with its ln and its + replaced.
template <Real48 (*Ln)(Real48), Real48 (*Add)(Real48, Real48)>
struct AlteredReal48 {
  Real48 value;

  explicit AlteredReal48(std::int32_t integer) : value(integer) {}
  explicit AlteredReal48(Real48 x) : value(x) {}

  friend AlteredReal48 operator+(AlteredReal48 a, AlteredReal48 b) { return AlteredReal48(Add(a.value, b.value)); }
  friend AlteredReal48 operator*(AlteredReal48 a, AlteredReal48 b) { return AlteredReal48(a.value * b.value); }
  friend AlteredReal48 operator/(AlteredReal48 a, AlteredReal48 b) { return AlteredReal48(a.value / b.value); }
  friend AlteredReal48 sqrt(AlteredReal48 x) { return AlteredReal48(sqrt(x.value)); }
  friend AlteredReal48 ln(AlteredReal48 x) { return AlteredReal48(Ln(x.value)); }
  friend AlteredReal48 exp(AlteredReal48 x) { return AlteredReal48(exp(x.value)); }
  friend AlteredReal48 arctan(AlteredReal48 x) { return AlteredReal48(arctan(x.value)); }
  friend AlteredReal48 sin(AlteredReal48 x) { return AlteredReal48(sin(x.value)); }
  friend AlteredReal48 cos(AlteredReal48 x) { return AlteredReal48(cos(x.value)); }
};

template <typename Altered>
struct AlteredSteps {
  using Real = Altered;
  Real48Steps real48;
  int Bits() const { return real48.Bits(); }
  Real One() const { return Real(1); }
  MpfrReal Exact(const Real& x, mpfr_prec_t bits) const { return real48.Exact(x.value, bits); }
  Real Rounded(const MpfrReal& x) const { return Real(real48.Rounded(x)); }
};

constexpr int kRealBits = 40;

// x's place value of the last significand bit.
double UlpOf(double x) {
  int exponent = 0;
  std::frexp(x, &exponent);
  return std::ldexp(1.0, exponent - kRealBits);
}

Real48 Ln(Real48 x) { return ln(x); }
Real48 Add(Real48 a, Real48 b) { return a + b; }

// Two ulps high where the argument's last significand bit is set.
Real48 LnTwoUlpsHighOnOddArguments(Real48 x) {
  const double y = ln(x).ToDouble();
  const bool odd = std::fmod(x.ToDouble() / UlpOf(x.ToDouble()), 2.0) == 1.0;
  return odd ? Real48::FromDouble(y + 2 * UlpOf(y)) : Real48::FromDouble(y);
}

// Rounded toward zero. The kernel adds 1 to tangents of 0.78 and more,
// whose sum with 1 a double holds exactly.
Real48 TruncatingAdd(Real48 a, Real48 b) {
  const double sum = a.ToDouble() + b.ToDouble();
  return Real48::FromDouble(std::trunc(sum / UlpOf(sum)) * UlpOf(sum));
}

using Clean = AlteredSteps<AlteredReal48<Ln, Add>>;
using FaultyLn = AlteredSteps<AlteredReal48<LnTwoUlpsHighOnOddArguments, Add>>;
using TruncatedPlusOne = AlteredSteps<AlteredReal48<Ln, TruncatingAdd>>;

const StepFigures& Row(const ArithmeticSteps& result, Step step) {
  return result.steps[static_cast<std::size_t>(step)];
}

// The figures of every step of a correctly rounded step.
void ExpectCorrectlyRounded(const StepFigures& f, const std::string& where) {
  EXPECT_LE(f.maxUlp, 0.5) << where << ", " << StepName(f.step) << " at iteration " << f.worstIteration << " of "
                           << f.worstInput;
  EXPECT_EQ(f.correctlyRounded, 1.0) << where << ", " << StepName(f.step);
}

TEST(StepErrors, AFaultShowsInItsOwnStepsRowAndNoOther) {
  // +1 rounds only where the sum reaches the next binade; 2500 iterations
  // pass eleven of them, and truncation differs from rounding at ties.
  const struct {
    const char* name;
    ArithmeticSteps result;
    Step faulty;
    double lowestMax;
    double highestMax;
  } cases[] = {
      {"ln two ulps high on odd arguments", MeasureLocalErrors(FaultyLn{}, "faulty ln", 300), Step::Ln, 2.0, 2.5},
      {"+1 truncated", MeasureLocalErrors(TruncatedPlusOne{}, "truncated +1", 2500), Step::PlusOne, 0.5, 1.0},
  };
  for (const auto& c : cases) {
    for (const StepFigures& f : c.result.steps) {
      if (f.step != c.faulty) {
        ExpectCorrectlyRounded(f, c.name);
      }
    }
    const StepFigures& faulty = Row(c.result, c.faulty);
    EXPECT_GE(faulty.maxUlp, c.lowestMax) << c.name;
    EXPECT_LE(faulty.maxUlp, c.highestMax) << c.name;
    EXPECT_LT(faulty.correctlyRounded, 1.0) << c.name;
    EXPECT_GT(faulty.worstIteration, 0) << c.name;
  }
}

TEST(StepAttribution, AFaultyLnMovesLnsPartOfTheErrorAndNoOtherStepsPart) {
  constexpr std::int32_t kIterations = 300;
  const ArithmeticSteps clean = MeasureSteps(Clean{}, "real48", kIterations);
  const ArithmeticSteps faulty = MeasureSteps(FaultyLn{}, "faulty ln", kIterations);
  for (const Step step : kSteps) {
    if (step != Step::Ln) {
      EXPECT_EQ(Row(faulty, step).errorAlone, Row(clean, step).errorAlone) << StepName(step);
    }
  }
  // Two ulps up on about half of the ln results: a shift up far beyond
  // ln's own rounding.
  const double shift = Row(faulty, Step::Ln).errorAlone - Row(clean, Step::Ln).errorAlone;
  EXPECT_GT(shift, 10 * std::fabs(Row(clean, Step::Ln).errorAlone));
}

// Replayed, the errors the arithmetic made add up to its own final error:
// what is left is of second order in them.
TEST(StepAttribution, TheReplayedPartsAddUpToTheArithmeticsOwnError) {
  constexpr std::int32_t kIterations = 300;
  const struct {
    const char* name;
    ArithmeticSteps result;
  } cases[] = {
      {"real48", MeasureSteps(Clean{}, "real48", kIterations)},
      {"ln two ulps high on odd arguments", MeasureSteps(FaultyLn{}, "faulty ln", kIterations)},
      {"double", MeasureSteps(DoubleSteps{}, "double", kIterations)},
  };
  for (const auto& c : cases) {
    EXPECT_LT(std::fabs(c.result.interactionReplayed), 1e-6 * std::fabs(c.result.error)) << c.name;
  }
}

TEST(StepErrors, Real48AndMpfrAreCorrectlyRoundedAtEveryStep) {
  const struct {
    const char* arithmetic;
    ArithmeticSteps result;
  } cases[] = {
      {"real48, the default run", MeasureLocalErrors(Real48Steps{}, "real48", 2500)},
      {"mpfr:64", MeasureLocalErrors(MpfrSteps{64}, "mpfr:64", 300)},
  };
  for (const auto& c : cases) {
    for (const StepFigures& f : c.result.steps) {
      ExpectCorrectlyRounded(f, c.arithmetic);
    }
  }
}

// Correctly rounded is not exact: measured against a reference wider than
// the type, the rounding of the transcendental steps and the division shows
// as a nonzero error of at most half an ulp.
TEST(StepErrors, ACorrectlyRoundedStepStillShowsItsRounding) {
  const ArithmeticSteps result = MeasureLocalErrors(Real48Steps{}, "real48", 300);
  for (const Step step : {Step::Sqrt, Step::Ln, Step::Exp, Step::Arctan, Step::Sin, Step::Cos, Step::Divide}) {
    EXPECT_GT(Row(result, step).maxUlp, 0.25) << StepName(step);
    EXPECT_GT(Row(result, step).meanUlp, 0.0) << StepName(step);
  }
}

// A share is the step's part of the final error over that error, so the
// shares and the interaction's share add up to 1, both ways.
TEST(StepAttribution, TheSharesAreThePartsOverTheFinalError) {
  constexpr std::int32_t kIterations = 300;
  const struct {
    const char* name;
    ArithmeticSteps result;
  } cases[] = {
      {"real48", MeasureSteps(Real48Steps{}, "real48", kIterations)},
      {"double", MeasureSteps(DoubleSteps{}, "double", kIterations)},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.result.error, 0.0) << c.name;
    double shares = c.result.interactionShare;
    double sharesReplayed = c.result.interactionReplayedShare;
    for (const StepFigures& f : c.result.steps) {
      EXPECT_NEAR(f.share * c.result.error, f.errorAlone, 1e-9 * std::fabs(c.result.error)) << c.name << ", "
                                                                                           << StepName(f.step);
      shares += f.share;
      sharesReplayed += f.shareReplayed;
    }
    EXPECT_NEAR(shares, 1.0, 1e-9) << c.name;
    EXPECT_NEAR(sharesReplayed, 1.0, 1e-9) << c.name;
  }
}

// The steps one at a time reach the final A of the arithmetic's own kernel
// run, bit for bit: the same operations in the same order, converted to
// MPFR exactly.
TEST(StepErrors, TheStepsTakenOneByOneAreTheKernel) {
  constexpr std::int32_t kIterations = 200;
  for (const std::string& name : AvailableArithmetics()) {
    std::string problem;
    const auto arithmetic = MakeArithmetic(name, problem);
    arithmetic->RunPass(kIterations);
    std::string note;
    const auto analysis = MakeStepAnalysis(name, note);
    ASSERT_NE(analysis, nullptr) << name << ": " << note;
    EXPECT_EQ(analysis->Run(kIterations, [] {}).error, arithmetic->LastAccuracy(kIterations).error) << name;
  }
}

// Values on either side of a midpoint of the type, and on it, read back
// from the type: MPFR's own rounding to the type's precision.
template <typename Adapter>
void ExpectRoundedAsMpfr(const Adapter& adapter, const char* name) {
  const int bits = adapter.Bits();
  const mpfr_prec_t wide = ReferenceBits(bits);
  for (const double base : {1.0, 3.0, 2500.0, -0.75}) {
    for (const int tiny : {-1, 0, 1}) {
      MpfrReal x(0, wide);
      mpfr_set_d(x.Get(), base, MPFR_RNDN);
      MpfrReal offset(0, wide);  // half an ulp of `bits` at base, +- 2^-(wide-4) of it
      mpfr_set_si_2exp(offset.Get(), 1, mpfr_get_exp(x.Get()) - bits - 1, MPFR_RNDN);
      MpfrReal nudge(0, wide);
      mpfr_set_si_2exp(nudge.Get(), tiny, mpfr_get_exp(x.Get()) - wide + 4, MPFR_RNDN);
      mpfr_add(x.Get(), x.Get(), offset.Get(), MPFR_RNDN);
      mpfr_add(x.Get(), x.Get(), nudge.Get(), MPFR_RNDN);
      const MpfrReal expected(x.Get(), bits);
      const MpfrReal got = adapter.Exact(adapter.Rounded(x), wide);
      EXPECT_TRUE(mpfr_equal_p(got.Get(), expected.Get()))
          << name << ": " << DigitsOf(x, 45) << " gave " << DigitsOf(got, 45) << ", not " << DigitsOf(expected, 45);
    }
  }
}

TEST(StepAdapters, RoundToNearestEvenAsMpfrDoes) {
  ExpectRoundedAsMpfr(FloatSteps{}, "float");
  ExpectRoundedAsMpfr(DoubleSteps{}, "double");
  ExpectRoundedAsMpfr(LongDoubleSteps{}, "long double");
  ExpectRoundedAsMpfr(Real48Steps{}, "real48");
  ExpectRoundedAsMpfr(MpfrSteps{7}, "mpfr:7");
}

}  // namespace
