// The error of each path of ln, exp, arctan, sin and cos before its rounding,
// against the bound it hands to its rounding test: the unrounded hi + lo
// (maths/unrounded.hpp) measured against MPFR at 256 bits over random
// arguments, the kernel's ranges, every worst case and, for sin and cos, every
// closest approach to a multiple of pi/2, must lie within err.
// A rounded result hides an error far above the bound unless it meets a
// boundary; the unrounded one does not.
//
// The bounds are proven upper bounds, and the largest error measured comes
// within a small factor of each; a bound far above every measured error is a
// loosened bound, which only the rate of undecided roundings would show (and
// not at all on the accurate paths, whose bounds are about 2^-61 of a 40-bit
// ulp).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "maths_cases.hpp"
#include "real48/maths/unrounded.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

namespace detail = kluven::real48_detail;
using namespace real48_reference;

// m 2^e with a random 40-bit m in [1, 2) and e = lowest, lowest + 1, ... in
// turn, so that a few hundred arguments reach every exponent.
class EveryExponent {
 public:
  EveryExponent(int lowest, int highest) : lowest_(lowest), count_(highest - lowest + 1) {}
  double operator()(RandomReals& random) {
    const double m = Value(random.Uniform(1, 2));
    return std::ldexp(random.Coin() ? m : -m, lowest_ + next_++ % count_);
  }

 private:
  int lowest_;
  int count_;
  int next_ = 0;
};

struct Range {
  const char* name;
  std::function<double(RandomReals&)> draw;
};

struct PathUnderTest {
  const char* name;
  Function function;
  detail::Unrounded (*path)(double);
  UnaryMpfr mpfr;
  std::vector<Range> ranges;
};

void PrintTo(const PathUnderTest& p, std::ostream* out) { *out << p.name; }

const std::vector<Range> kLnRanges = {
    {"whole format", [](RandomReals& r) { return Value(r.AnyPositive()); }},
    {"kernel [1, 2501)", [](RandomReals& r) { return Value(r.Uniform(1, 2501)); }},
    {"next to 1", [](RandomReals& r) { return NearOne(r, 0x1p20); }},
};
const std::vector<Range> kExpRanges = {
    {"[-90, 89)", [](RandomReals& r) { return Value(r.Uniform(-90, 89)); }},
    {"kernel [0, 7.83)", [](RandomReals& r) { return Value(r.Uniform(0, 7.83)); }},
    {"every exponent up to 2^6", EveryExponent(-40, 5)},
};
const std::vector<Range> kArctanRanges = {
    {"whole format", [](RandomReals& r) { return Value(r.AnyValue()); }},
    {"kernel [1, 2501)", [](RandomReals& r) { return Value(r.Uniform(1, 2501)); }},
    {"[-2, 2)", [](RandomReals& r) { return Value(r.Uniform(-2, 2)); }},
    {"every exponent", EveryExponent(-21, 39)},
};
const std::vector<Range> kSinCosRanges = {
    {"whole format", [](RandomReals& r) { return Value(r.AnyValue()); }},
    {"kernel [pi/4, pi/2)", [](RandomReals& r) { return Value(r.Uniform(M_PI / 4, M_PI / 2)); }},
    {"[-20, 20)", [](RandomReals& r) { return Value(r.Uniform(-20, 20)); }},
    // The fast polynomials' rounding errors are largest at the end of their
    // interval, and the reduction's own errors start above pi/4.
    {"[0.5, 3pi/4)", [](RandomReals& r) { return Value(r.Uniform(0.5, 3 * M_PI / 4)); }},
    {"every exponent from 2^20", EveryExponent(20, 126)},
    // Cody-Waite's largest k, where its r.lo reaches 2^-48.75.
    {"[2^19, 2^20)", [](RandomReals& r) { return Value(r.Uniform(0x1p19, 0x1p20)); }},
};

const PathUnderTest kPaths[] = {
    {"ln_fast", Function::kLn, detail::LnFastUnrounded, mpfr_log, kLnRanges},
    {"ln_accurate", Function::kLn, detail::LnAccurateUnrounded, mpfr_log, kLnRanges},
    {"exp_fast", Function::kExp, detail::ExpFastUnrounded, mpfr_exp, kExpRanges},
    {"exp_accurate", Function::kExp, detail::ExpAccurateUnrounded, mpfr_exp, kExpRanges},
    {"arctan_fast", Function::kArctan, detail::ArctanFastUnrounded, mpfr_atan, kArctanRanges},
    {"arctan_accurate", Function::kArctan, detail::ArctanAccurateUnrounded, mpfr_atan, kArctanRanges},
    {"sin_fast", Function::kSin, detail::SinFastUnrounded, mpfr_sin, kSinCosRanges},
    {"sin_accurate", Function::kSin, detail::SinAccurateUnrounded, mpfr_sin, kSinCosRanges},
    {"cos_fast", Function::kCos, detail::CosFastUnrounded, mpfr_cos, kSinCosRanges},
    {"cos_accurate", Function::kCos, detail::CosAccurateUnrounded, mpfr_cos, kSinCosRanges},
};

// The arguments of the largest error over the bound found for each path by
// SearchLargestErrors below (10^6 arguments of each range, seed 20261222):
// where a bound is close to the path's true largest error, random arguments
// rarely come near it, and these do.
struct LargestError {
  const char* path;
  double x;
};

const LargestError kLargestErrors[] = {
#include "path_largest_errors.inc"
};

// |hi + lo - f(x)| / err, by MPFR at 256 bits (the sum hi + lo is exact at
// that precision for every pair the paths give; the quotient is rounded).
double ErrorOverBound(const PathUnderTest& p, double x, const detail::Unrounded& y) {
  mpfr_t exact;
  mpfr_t sum;
  mpfr_inits2(256, exact, sum, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(exact, x, MPFR_RNDN);
  p.mpfr(exact, exact, MPFR_RNDN);
  mpfr_set_d(sum, y.hi, MPFR_RNDN);
  mpfr_add_d(sum, sum, y.lo, MPFR_RNDN);
  mpfr_sub(sum, sum, exact, MPFR_RNDN);
  mpfr_abs(sum, sum, MPFR_RNDN);
  mpfr_div_d(sum, sum, y.err, MPFR_RNDU);
  const double ratio = mpfr_get_d(sum, MPFR_RNDU);
  mpfr_clears(exact, sum, static_cast<mpfr_ptr>(nullptr));
  return ratio;
}

// The largest error over its bound seen, and where.
struct Worst {
  double ratio = 0;
  double x = 0;
  std::string where;
};

class PathBounds : public testing::TestWithParam<PathUnderTest> {
 protected:
  // Measures the path at x (an argument it evaluates) and reports an error
  // beyond the bound.
  void Measure(double x, const std::string& where) {
    const PathUnderTest& p = GetParam();
    const detail::Unrounded y = p.path(x);
    const double ratio = ErrorOverBound(p, x, y);
    if (ratio > 1 && ++failures_ <= 10) {
      ADD_FAILURE() << p.name << "(" << std::hexfloat << x << ") = " << y.hi << " + " << y.lo << ": error "
                    << std::defaultfloat << ratio << " times the bound " << std::hexfloat << y.err << " (" << where
                    << ")";
    }
    if (ratio > worst_.ratio) {
      worst_ = {ratio, x, where};
    }
  }

  int failures_ = 0;
  Worst worst_;
};

TEST_P(PathBounds, ErrorBeforeRoundingStaysWithinTheBoundHanded) {
  const PathUnderTest& p = GetParam();
  // A few thousand arguments per range natively, fewer under the sanitizers
  // and an emulator (CaseCount scales with them); "every exponent" ranges
  // get at least two rounds of their exponents.
  const int cases = std::max(CaseCount() / 250, 250);
  RandomReals random(TestSeed() + 11);
  for (const Range& range : p.ranges) {
    auto draw = range.draw;  // a copy: EveryExponent counts its calls
    for (int n = 0; n < cases;) {
      const double x = draw(random);
      if (ReachesEvaluation(p.function, x)) {
        Measure(x, range.name);
        ++n;
      }
    }
  }
  for (const LargestError& e : kLargestErrors) {
    if (std::string(e.path) == p.name) {
      Measure(e.x, "largest error found by the search");
    }
  }
  if (p.function == Function::kSin || p.function == Function::kCos) {
    for (const Approach& a : ClosestApproaches()) {
      Measure(ApproachArgument(a), "closest approach to a multiple of pi/2");
    }
  }
  // Every worst case natively; every fifth under an emulator.
  const int step = std::max(1, 100'000 / CaseCount());
  int index = 0;
  for (const WorstCase& c : WorstCases()) {
    if (c.function == p.function && index++ % step == 0 && ReachesEvaluation(p.function, c.input)) {
      Measure(c.input, c.why);
    }
  }
  std::printf("%s: largest error %.3f of the bound, at %a (%s)\n", p.name, worst_.ratio, worst_.x,
              worst_.where.c_str());
  EXPECT_EQ(failures_, 0);
  // With the arguments of kLargestErrors the largest errors come to between
  // 0.047 (arctan's accurate path) and 0.74 (exp's fast path) of the bounds,
  // whatever the number of random cases: a bound 2^10 too loose falls far
  // below this.
  EXPECT_GT(worst_.ratio, 1.0 / 64) << "the bound handed to the rounding test is far above every error measured";
}

// Run by hand to regenerate path_largest_errors.inc (one path per run, or all):
//   real48_test --gtest_also_run_disabled_tests
//     --gtest_filter='Paths/PathBounds.DISABLED_SearchLargestErrors/*' | grep '^    {'
// KLUVEN_REAL48_CASES sets the arguments per range (default 10^6).
TEST_P(PathBounds, DISABLED_SearchLargestErrors) {
  const PathUnderTest& p = GetParam();
  RandomReals random(TestSeed());
  std::vector<Worst> best;
  for (const Range& range : p.ranges) {
    auto draw = range.draw;
    worst_ = {};
    for (int n = 0; n < CaseCount();) {
      const double x = draw(random);
      if (ReachesEvaluation(p.function, x)) {
        Measure(x, range.name);
        ++n;
      }
    }
    best.push_back(worst_);
  }
  std::sort(best.begin(), best.end(), [](const Worst& a, const Worst& b) { return a.ratio > b.ratio; });
  for (std::size_t i = 0; i < best.size() && i < 2; ++i) {
    std::printf("    {\"%s\", %a},  // %.3f of the bound, %s\n", p.name, best[i].x, best[i].ratio,
                best[i].where.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathBounds, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<PathUnderTest>& param) { return param.param.name; });

}  // namespace
