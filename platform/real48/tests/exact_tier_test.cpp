// The exact tier of the maths functions on its own, against MPFR at 40 bits:
// random arguments over the whole format and the kernel's ranges, and the
// arguments that stress its reductions; each evaluation within its error
// tally, at the tier's own precisions and at low ones; and its loop driven
// through several precisions from a low start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "real48/maths/exact_tier.hpp"
#include "real48/maths/exact_tier_steps.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;

namespace detail = kluven::real48_detail;

struct ExactCase {
  const char* name;
  detail::ExactFunction function;
  double (*exact)(double);
  UnaryMpfr mpfr;
  Real48 (*random)(RandomReals&);  // arguments in the tier's domain
  std::vector<double> edges;
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

Real48 WithBiasedExponent(RandomReals& random, int low, int high) {
  Real48::ByteArray b = random.AnyValue().Bytes();
  b[0] = static_cast<std::uint8_t>(low + b[0] % (high - low + 1));
  return Real48::FromBytes(b);
}

const ExactCase kCases[] = {
    {"ln", detail::ExactFunction::kLn, detail::LnExactly, mpfr_log, [](RandomReals& r) { return r.AnyPositive(); },
     {0x1p-128, 0x1.fffffffffep126, 2.0, 0.5, 1 + 0x1p-39, 1 - 0x1p-40, 2500.0, 1e-30}},
    {"exp", detail::ExactFunction::kExp, detail::ExpExactly, mpfr_exp,
     [](RandomReals& r) { return r.Coin() ? r.Uniform(-88.7, 88.0) : WithBiasedExponent(r, 1, 134); },
     {0x1p-128, -0x1p-128, 0x1p-40, -0x1p-41, 88.0, -88.72, 7.83, 1.0}},
    {"arctan", detail::ExactFunction::kArctan, detail::ArctanExactly, mpfr_atan, [](RandomReals& r) { return r.AnyValue(); },
     {1.0, -1.0, 0.0625, 0.9375, 1.0625, 16.0, 0x1p-128, 0x1.fffffffffep126, 2501.0, 0x1p40}},
    {"sin", detail::ExactFunction::kSin, detail::SinExactly, mpfr_sin, [](RandomReals& r) { return r.AnyValue(); },
     {0x1p-128, 1.5707963267948966, 3.1415926535897931, 0x1.fffffffffep126, 1e22, -1e38, 0.785}},
    {"cos", detail::ExactFunction::kCos, detail::CosExactly, mpfr_cos, [](RandomReals& r) { return r.AnyValue(); },
     {0x1p-128, 1.5707963267948966, 3.1415926535897931, 0x1.fffffffffep126, 1e22, -1e38, 0.785}},
};

class Real48ExactTier : public testing::TestWithParam<ExactCase> {};

bool Matches(const ExactCase& c, Real48 x, int& failures) {
  const Expected expected = ExpectUnary(c.mpfr, x);
  if (expected.outcome != Outcome::kValue) {
    return false;
  }
  const Real48 ours = Real48::FromDouble(c.exact(x.ToDouble()));
  if (ours.Bytes() != expected.bytes && ++failures <= 10) {
    ADD_FAILURE() << c.name << "(" << Describe(x) << ") = " << Describe(ours) << ", MPFR " << Hex(expected.bytes);
  }
  return true;
}

TEST_P(Real48ExactTier, AgreesWithMpfr) {
  const ExactCase& c = GetParam();
  RandomReals random(TestSeed() + 7);
  int failures = 0;
  const int cases = CaseCount() / 500 + 20;
  for (int checked = 0; checked < cases;) {
    checked += Matches(c, c.random(random), failures) ? 1 : 0;
  }
  for (const double edge : c.edges) {
    Matches(c, Real48::FromDouble(edge), failures);
  }
  EXPECT_EQ(failures, 0);
}

// A BigNumber into an MPFR variable of enough precision, exactly.
void SetExactly(mpfr_ptr out, const detail::BigNumber& n) {
  mpfr_set_ui(out, 0, MPFR_RNDN);
  for (int from = (n.BitLength() + 31) / 32 * 32 - 32; from >= 0; from -= 32) {
    mpfr_mul_2ui(out, out, 32, MPFR_RNDN);
    mpfr_add_ui(out, out, static_cast<unsigned long>(n.BitsFrom(from) & 0xFFFFFFFFU), MPFR_RNDN);
  }
}

// |value - f(x)| in units of 2^-g, against the evaluation's tally.
bool WithinTally(const ExactCase& c, double x, const detail::ExactApproximation& a, double& units) {
  const auto precision = static_cast<mpfr_prec_t>(a.magnitude.BitLength() + 200);
  mpfr_t exact;
  mpfr_t value;
  mpfr_inits2(precision, exact, value, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(exact, x, MPFR_RNDN);
  c.mpfr(exact, exact, MPFR_RNDN);
  mpfr_mul_2si(exact, exact, a.g, MPFR_RNDN);
  SetExactly(value, a.magnitude);
  if (a.negative) {
    mpfr_neg(value, value, MPFR_RNDN);
  }
  mpfr_sub(value, value, exact, MPFR_RNDN);
  units = std::fabs(mpfr_get_d(value, MPFR_RNDU));
  const bool within = mpfr_cmp_d(value, static_cast<double>(a.err)) <= 0 &&
                      mpfr_cmp_d(value, -static_cast<double>(a.err)) >= 0;
  mpfr_clears(exact, value, static_cast<mpfr_ptr>(nullptr));
  return within;
}

// Arguments whose every bit is at or above 2^-48 (exponent at least -8), so
// that the tier can run with as few as 48 bits of reserve instead of 200.
double Moderate(const ExactCase& c, RandomReals& random) {
  for (;;) {
    const double x = c.random(random).ToDouble();
    const double a = std::fabs(x);
    if (a >= 0x1p-8 && a < 0x1p8 && (c.function != detail::ExactFunction::kLn || x != 1)) {
      return x;
    }
  }
}

// Each evaluation's error against its tally, at the first two precisions of
// the tier (F = 328, 456) over the whole domain and at low precisions on
// moderate arguments: a series cut short, a term or a reduction's error left
// out of the tally, an error counted as zero all show here, where no result
// shows them (the first precision decides with bits to spare).
TEST_P(Real48ExactTier, EvaluationsStayWithinTheirTally) {
  const ExactCase& c = GetParam();
  RandomReals random(TestSeed() + 8);
  const int cases = CaseCount() / 2000 + 20;
  int failures = 0;
  double largest = 0;
  const auto check = [&](double x, int f) {
    const detail::ExactApproximation a = detail::EvaluateExactly(c.function, x, f);
    double units = 0;
    if (!WithinTally(c, x, a, units) && ++failures <= 10) {
      ADD_FAILURE() << c.name << "(" << std::hexfloat << x << ") at F = " << std::dec << f << ": error " << units
                    << " units, tally " << a.err;
    }
    largest = std::max(largest, units / static_cast<double>(a.err));
  };
  for (int n = 0; n < cases;) {
    const Real48 x = c.random(random);
    if (ExpectUnary(c.mpfr, x).outcome == Outcome::kValue) {
      for (const int f : {328, 456}) {
        check(x.ToDouble(), f);
      }
      ++n;
    }
  }
  for (int n = 0; n < cases; ++n) {
    const double x = Moderate(c, random);
    for (const int f : {56, 64, 80, 112}) {
      check(x, f);
    }
  }
  std::printf("%s: largest error %.3f of the tally\n", c.name, largest);
  EXPECT_EQ(failures, 0);
}

// The loop from p = 8 with 48 bits of reserve (F = 56, 64, 80, 112, ...):
// the first rounds have too few bits to decide, so the loop must go on, and
// its result must still be MPFR's. From the tier's own start every one of
// these arguments is decided in the first round.
TEST_P(Real48ExactTier, LoopFromALowPrecisionGoesOnToTheRightResult) {
  const ExactCase& c = GetParam();
  RandomReals random(TestSeed() + 9);
  const int cases = CaseCount() / 2000 + 20;
  int failures = 0;
  for (int n = 0; n < cases; ++n) {
    const double x = Moderate(c, random);
    const Expected expected = ExpectUnary(c.mpfr, Real48::FromDouble(x));
    ASSERT_EQ(expected.outcome, Outcome::kValue);
    const detail::ExactDecision low = detail::DecideExactly(c.function, x, 8, 48);
    const detail::ExactDecision own = detail::DecideExactly(c.function, x, 128, 200);
    const Real48 ours = Real48::FromDouble(low.value);
    if ((ours.Bytes() != expected.bytes || low.rounds < 2 || own.rounds != 1) && ++failures <= 10) {
      ADD_FAILURE() << c.name << "(" << std::hexfloat << x << ") = " << Describe(ours) << " after " << std::dec
                    << low.rounds << " rounds from p = 8, MPFR " << Hex(expected.bytes) << "; " << own.rounds
                    << " rounds from p = 128";
    }
  }
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Functions, Real48ExactTier, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExactCase>& param) { return std::string(param.param.name); });

}  // namespace
