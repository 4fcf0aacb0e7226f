// The exact tier of the maths functions on its own, against MPFR at 40 bits:
// random arguments over the whole format and the kernel's ranges, and the
// arguments that stress its reductions.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "real48/maths/exact_tier.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;

struct ExactCase {
  const char* name;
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
    {"ln", kluven::real48_detail::LnExactly, mpfr_log, [](RandomReals& r) { return r.AnyPositive(); },
     {0x1p-128, 0x1.fffffffffep126, 2.0, 0.5, 1 + 0x1p-39, 1 - 0x1p-40, 2500.0, 1e-30}},
    {"exp", kluven::real48_detail::ExpExactly, mpfr_exp,
     [](RandomReals& r) { return r.Coin() ? r.Uniform(-88.7, 88.0) : WithBiasedExponent(r, 1, 134); },
     {0x1p-128, -0x1p-128, 0x1p-40, -0x1p-41, 88.0, -88.72, 7.83, 1.0}},
    {"arctan", kluven::real48_detail::ArctanExactly, mpfr_atan, [](RandomReals& r) { return r.AnyValue(); },
     {1.0, -1.0, 0.0625, 0.9375, 1.0625, 16.0, 0x1p-128, 0x1.fffffffffep126, 2501.0, 0x1p40}},
    {"sin", kluven::real48_detail::SinExactly, mpfr_sin, [](RandomReals& r) { return r.AnyValue(); },
     {0x1p-128, 1.5707963267948966, 3.1415926535897931, 0x1.fffffffffep126, 1e22, -1e38, 0.785}},
    {"cos", kluven::real48_detail::CosExactly, mpfr_cos, [](RandomReals& r) { return r.AnyValue(); },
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

INSTANTIATE_TEST_SUITE_P(Functions, Real48ExactTier, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExactCase>& param) { return std::string(param.param.name); });

}  // namespace
