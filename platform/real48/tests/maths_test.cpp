// sqrt, ln, exp, arctan, sin and cos against MPFR at 40 bits: random
// arguments over the whole format and the kernel's ranges, edge values, and
// the accurate path on its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "maths_cases.hpp"
#include "real48/maths/maths.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

namespace detail = kluven::real48_detail;
using kluven::Real48;
using namespace real48_reference;

using Generator = std::function<Real48(RandomReals&)>;

struct MathsCase {
  const char* name;
  Real48 (*ours)(Real48);
  UnaryMpfr mpfr;
  // The two paths on their own, at the level of the double value; none for
  // sqrt, which is exact.
  bool (*fast)(double, double&);
  bool (*accurate)(double, double&);
  std::vector<Generator> generators;     // used in turn
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const MathsCase& f, std::ostream* out) { *out << f.name; }

Real48 WithExponentBelow(RandomReals& random, int biasedLimit) {
  Real48::ByteArray b = random.AnyValue().Bytes();
  b[0] = static_cast<std::uint8_t>(1 + b[0] % biasedLimit);
  return Real48::FromBytes(b);
}

// 1 + k 2^-39 or 1 - k 2^-40 for small k: logarithms near zero.
Real48 SmallStepsFromOne(RandomReals& random) { return Real48::FromBytes(EncodeExactly(NearOne(random, 0x1p12))); }

const double kPi = 3.14159265358979323846;

const MathsCase kFunctions[] = {
    {"sqrt",
     kluven::sqrt,
     mpfr_sqrt,
     nullptr,
     nullptr,
     {[](RandomReals& r) { return r.AnyPositive(); },
      [](RandomReals& r) {
        const Real48 a = r.Uniform(1, 2501);
        return a * a;
      }}},
    {"ln",
     kluven::ln,
     mpfr_log,
     detail::LnFast,
     detail::LnAccurate,
     {[](RandomReals& r) { return r.AnyPositive(); }, [](RandomReals& r) { return r.Uniform(1, 2501); },
      SmallStepsFromOne}},
    {"exp",
     kluven::exp,
     mpfr_exp,
     detail::ExpFast,
     detail::ExpAccurate,
     {[](RandomReals& r) { return r.Uniform(-89.5, 88.1); }, [](RandomReals& r) { return r.Uniform(0, 7.83); },
      [](RandomReals& r) { return WithExponentBelow(r, 129); }}},
    {"arctan",
     kluven::arctan,
     mpfr_atan,
     detail::ArctanFast,
     detail::ArctanAccurate,
     {[](RandomReals& r) { return r.AnyValue(); }, [](RandomReals& r) { return r.Uniform(1, 2501); },
      [](RandomReals& r) { return r.Uniform(-2, 2); }}},
    {"sin",
     kluven::sin,
     mpfr_sin,
     detail::SinFast,
     detail::SinAccurate,
     {[](RandomReals& r) { return r.AnyValue(); }, [](RandomReals& r) { return r.Uniform(kPi / 4, kPi / 2); },
      [](RandomReals& r) { return r.Uniform(-10, 10); }}},
    {"cos",
     kluven::cos,
     mpfr_cos,
     detail::CosFast,
     detail::CosAccurate,
     {[](RandomReals& r) { return r.AnyValue(); }, [](RandomReals& r) { return r.Uniform(kPi / 4, kPi / 2); },
      [](RandomReals& r) { return r.Uniform(-10, 10); }}},
};

// Compares one result with MPFR's; faulting arguments are the death tests'.
bool MatchesReference(const MathsCase& f, Real48 x, int& failures) {
  const Expected expected = ExpectUnary(f.mpfr, x);
  if (expected.outcome != Outcome::kValue) {
    return false;
  }
  const Real48 ours = f.ours(x);
  if (ours.Bytes() != expected.bytes && ++failures <= 10) {
    ADD_FAILURE() << f.name << "(" << Describe(x) << ") = " << Describe(ours) << ", MPFR " << Hex(expected.bytes);
  }
  return true;
}

// The 40-bit neighbours of a double: the values just below, at and above.
std::vector<Real48> Around(double value) {
  const Real48 nearest = Real48::FromDouble(value);
  Real48::ByteArray b = nearest.Bytes();
  std::vector<Real48> around = {nearest};
  for (const int step : {-1, 1}) {
    std::uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i) {
      fraction = (fraction << 8) | b[static_cast<std::size_t>(i)];
    }
    const std::uint64_t sign = fraction & (std::uint64_t{1} << 39);
    fraction = ((fraction & ~sign) + static_cast<std::uint64_t>(step)) | sign;
    Real48::ByteArray n = b;
    for (std::size_t i = 1; i <= 5; ++i) {
      n[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
    }
    around.push_back(Real48::FromBytes(n));
  }
  return around;
}

class Real48Maths : public testing::TestWithParam<MathsCase> {};

TEST_P(Real48Maths, AgreesWithMpfrOnRandomArguments) {
  const MathsCase& f = GetParam();
  const std::uint64_t seed = TestSeed();
  const int cases = CaseCount();
  std::printf("seed %llu (KLUVEN_REAL48_SEED), %d cases\n", static_cast<unsigned long long>(seed), cases);
  RandomReals random(seed);
  int failures = 0;
  int checked = 0;
  for (std::size_t i = 0; checked < cases; ++i) {
    const Real48 x = f.generators[i % f.generators.size()](random);
    checked += MatchesReference(f, x, failures) ? 1 : 0;
  }
  EXPECT_EQ(failures, 0);
}

// Arguments over the whole format (the first generator) rarely need the
// accurate path: the fast paths' error bounds are a small fraction of the
// 40-bit ulp. A much higher rate means a wrong bound or a wrong test.
// (Arguments next to 1 make ln's hard cases, so they are left out.)
// The functions with a fast and an accurate path (all but sqrt).
class Real48MathsPaths : public testing::TestWithParam<MathsCase> {};

TEST_P(Real48MathsPaths, FastPathDecidesAlmostAllRoundings) {
  const MathsCase& f = GetParam();
  RandomReals random(TestSeed() + 2);
  const int cases = 100'000;
  int undecided = 0;
  for (int checked = 0; checked < cases;) {
    const Real48 x = f.generators[0](random);
    if (ExpectUnary(f.mpfr, x).outcome == Outcome::kValue) {
      double out = 0;
      undecided += f.fast(x.ToDouble(), out) ? 0 : 1;
      ++checked;
    }
  }
  const double rate = static_cast<double>(undecided) / cases;
  std::printf("%s: accurate path in %.4f%% of calls\n", f.name, 100 * rate);
  EXPECT_LT(rate, 0.002);
}

TEST_P(Real48Maths, AgreesWithMpfrOnEdgeValues) {
  std::vector<Real48> edges = {Real48(),
                               Real48::FromBytes({0x01, 0, 0, 0, 0, 0}),
                               Real48::FromBytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                               Real48::FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                               Real48::FromBytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F}),
                               Real48(2500),
                               Real48(2501),
                               Real48(1'000'000'007)};
  for (const double near : {1.0, 2.0, 0.5, kPi / 4, kPi / 2, kPi, 2 * kPi, 1e22, 88.0296919311, 88.7228391117,
                            -88.7228391117, -89.4159862922, 0x1p-20, 0x1p-40, 0x1p-64, 0x1p100, 1e38, 0x1p126}) {
    for (const Real48 x : Around(near)) {
      edges.push_back(x);
    }
  }
  const MathsCase& f = GetParam();
  int failures = 0;
  for (const Real48 x : edges) {
    MatchesReference(f, x, failures);
    MatchesReference(f, -x, failures);
  }
  EXPECT_EQ(failures, 0);
}

TEST_P(Real48MathsPaths, AccuratePathAloneAgreesWithMpfr) {
  const MathsCase& f = GetParam();
  RandomReals random(TestSeed() + 1);
  int failures = 0;
  const int cases = CaseCount() / 10;
  for (int checked = 0, i = 0; checked < cases; ++i) {
    const Real48 x = f.generators[static_cast<std::size_t>(i) % f.generators.size()](random);
    const Expected expected = ExpectUnary(f.mpfr, x);
    if (expected.outcome != Outcome::kValue) {
      continue;
    }
    ++checked;
    double out = 0;
    EXPECT_TRUE(f.accurate(x.ToDouble(), out)) << f.name << "(" << Describe(x) << ") undecided";
    const Real48 ours = Real48::FromDouble(out);
    if (ours.Bytes() != expected.bytes && ++failures <= 10) {
      ADD_FAILURE() << f.name << "(" << Describe(x) << ") = " << Describe(ours) << ", MPFR " << Hex(expected.bytes);
    }
  }
  EXPECT_EQ(failures, 0);
}

std::string NameOf(const testing::TestParamInfo<MathsCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Functions, Real48Maths, testing::ValuesIn(kFunctions), NameOf);
INSTANTIATE_TEST_SUITE_P(Functions, Real48MathsPaths,
                         testing::ValuesIn(std::begin(kFunctions) + 1, std::end(kFunctions)), NameOf);

}  // namespace
