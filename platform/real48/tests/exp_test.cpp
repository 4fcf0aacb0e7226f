// exp on the double that carries the 48-bit real, against MPFR at 40 bits with
// the format's exponent range: whole-range and kernel-range arguments, each
// path alone, the limits of the range, and the generated constants.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "maths_cases.hpp"
#include "real48/maths/double_double.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/unrounded.hpp"
#include "reference.hpp"

namespace {

using kluven::real48_detail::DoubleDouble;
#include "real48/maths/exp_data.inc"

using kluven::real48_detail::Exp;
using kluven::real48_detail::ExpAccurate;
using kluven::real48_detail::ExpFast;
using real48_reference::Bits;
using real48_reference::FormatRange;
using real48_reference::RandomReals;
using real48_reference::ReferenceValue;
using real48_reference::Show;
using real48_reference::Value;

// The 40-bit neighbour of x, `steps` 40-bit ulps away (x normal, not a power
// of two crossing).
double Step40(double x, int steps) {
  int exponent = 0;
  std::frexp(x, &exponent);
  return x + steps * std::ldexp(1.0, exponent - 40);
}

// v cut to 40 significant bits.
double Cut40(double v) {
  int exponent = 0;
  const double half = std::frexp(v, &exponent);
  return std::ldexp(std::trunc(std::ldexp(half, 40)), exponent - 40);
}

using Generator = std::function<double(RandomReals&)>;

// Any value of the format with |x| < 2^8: the whole range of results and
// every exponent of small arguments.
double SmallExponent(RandomReals& random) {
  kluven::Real48::ByteArray b = random.AnyValue().Bytes();
  b[0] = static_cast<std::uint8_t>(1 + b[0] % 136);
  return Value(kluven::Real48::FromBytes(b));
}

struct ArgumentRange {
  const char* name;
  Generator next;
};

const ArgumentRange kRanges[] = {
    {"AnyValue", [](RandomReals& r) { return Value(r.AnyValue()); }},
    {"SmallExponent", SmallExponent},
    {"ResultRange", [](RandomReals& r) { return Value(r.Uniform(-90.5, 89.5)); }},
    {"Kernel", [](RandomReals& r) { return Value(r.Uniform(0, 7.83)); }},
};

TEST(Exp, AgreesWithMpfrOnRandomArguments) {
  for (const ArgumentRange& range : kRanges) {
    RandomReals random(real48_reference::TestSeed());
    int mismatches = 0;
    for (int i = 0; i < real48_reference::CaseCount() / 4; ++i) {
      const double x = range.next(random);
      const double expected = ReferenceValue(mpfr_exp, x);
      const double got = Exp(x);
      if (Bits(got) != Bits(expected) && ++mismatches <= 5) {
        ADD_FAILURE() << range.name << ": exp(" << Show(x) << ") = " << Show(got) << ", MPFR " << Show(expected);
      }
    }
    EXPECT_EQ(mismatches, 0) << range.name;
  }
}

// The kernel's arguments: uniform on [0, 7.83], and ln n rounded to 40 bits
// for n = 1..2501, which are the arguments exp(ln A) meets near integers.
TEST(Exp, FastPathDecidesAlmostAllKernelArgumentsAndMatchesMpfr) {
  std::vector<double> arguments;
  RandomReals random(real48_reference::TestSeed());
  for (int i = 0; i < real48_reference::CaseCount(); ++i) {
    arguments.push_back(Value(random.Uniform(0, 7.83)));
  }
  for (int n = 1; n <= 2501; ++n) {
    arguments.push_back(ReferenceValue(mpfr_log, n));
  }
  std::size_t decided = 0;
  for (const double x : arguments) {
    double out = -1;
    if (ExpFast(x, out)) {
      ++decided;
      ASSERT_EQ(Bits(out), Bits(ReferenceValue(mpfr_exp, x))) << "exp(" << Show(x) << ")";
    } else {
      ASSERT_EQ(out, -1) << "the fast path set its result without deciding it";
    }
  }
  const double share = static_cast<double>(decided) / static_cast<double>(arguments.size());
  std::printf("fast path decides %zu of %zu kernel arguments (%.5f %%)\n", decided, arguments.size(), 100 * share);
  EXPECT_GT(share, 0.999);
}

TEST(Exp, AccuratePathAloneDecidesAndMatchesMpfr) {
  for (const ArgumentRange& range : kRanges) {
    RandomReals random(real48_reference::TestSeed() + 1);
    for (int i = 0; i < real48_reference::CaseCount() / 8; ++i) {
      const double x = range.next(random);
      double out = -1;
      const bool decided = ExpAccurate(x, out);
      ASSERT_TRUE(decided) << range.name << ": exp(" << Show(x) << ")";
      ASSERT_EQ(Bits(out), Bits(ReferenceValue(mpfr_exp, x))) << range.name << ": exp(" << Show(x) << ")";
    }
  }
}

// |exp(x) - y| in ulps of y, the fast path's double before its rounding.
double FastErrorInUlps(double x) {
  const double y = kluven::real48_detail::ExpFastUnrounded(x).hi;
  mpfr_t exact;
  mpfr_init2(exact, 200);
  mpfr_set_d(exact, x, MPFR_RNDN);
  mpfr_exp(exact, exact, MPFR_RNDN);
  mpfr_sub_d(exact, exact, y, MPFR_RNDN);
  const double ulps = std::fabs(mpfr_get_d(exact, MPFR_RNDN)) / kluven::real48_detail::UlpOfDouble(y);
  mpfr_clear(exact);
  return ulps;
}

// The fast path's account: |exp(x) - y| < (3/2 + 2^-5.79) ulp(y), its three
// last roundings and 2^-58.79 relative. Random arguments come near that
// bound only where the table's low part and the roundings add up, and a
// fault that stays within the two-ulp margin passes every rounding but a few
// in 10^4 (a dropped low part of the table, up to half an ulp). So every
// table entry, each reached by k = 128 m + j over the kernel's range and its
// negative, at reduced arguments spread across [-ln2/256, ln2/256].
TEST(Exp, FastPathErrorBeforeRoundingStaysWithinItsAccountAtEveryTableEntry) {
  const double bound = 1.5 + std::exp2(-5.79);
  const double step = 0x1.62e42fefa39efp-8;  // ln2/128
  double largest = 0;
  double worst = 0;
  for (int k = -1500; k <= 1500; ++k) {
    for (int i = -8; i <= 8; ++i) {
      const double x = Cut40((k + i / 17.0) * step);
      if (std::fabs(x) <= 0x1p-41) {
        continue;
      }
      const double ulps = FastErrorInUlps(x);
      if (ulps > largest) {
        largest = ulps;
        worst = x;
      }
    }
  }
  std::printf("largest fast-path error %.4f ulp at exp(%a)\n", largest, worst);
  EXPECT_LT(largest, bound) << "exp(" << Show(worst) << ")";
}

// The limits of the range: the 40-bit arguments nearest the logarithms of the
// overflow threshold (2^127 (1 - 2^-41), the midpoint below 2^127) and of the
// underflow threshold (2^-128 (1 - 2^-41)), and the tiny arguments around
// 2^-41 whose result is 1 by the analytic argument, with their neighbours.
struct EdgeCase {
  const char* why;
  double input;
};

std::vector<EdgeCase> EdgeCases() {
  std::vector<EdgeCase> cases = {
      {"zero", 0.0},
      {"tiny positive at the bound", 0x1p-41},
      {"tiny negative at the bound", -0x1p-41},
      {"just above the tiny bound", Step40(0x1p-41, 1)},
      {"just below the negative tiny bound", Step40(-0x1p-41, -1)},
      {"one ulp of one", 0x1p-39},
      {"half an ulp of one", 0x1p-40},
      {"minus half an ulp below one", -0x1p-40},
      {"smallest value", 0x1p-128},
      {"smallest negative value", -0x1p-128},
      {"last argument without a range check", Step40(88.0, -1)},
      {"first argument with a range check", 88.0},
      {"last negative argument without a range check", Step40(-88.0, 1)},
      {"first negative argument with a range check", -88.0},
      {"first argument without the tiny test", 0x1.1p-41},
      {"last argument with the tiny test", Step40(0x1.1p-41, -1)},
      {"overflow cut-off", 89.0},
      {"just past the overflow cut-off", Step40(89.0, 1)},
      {"underflow cut-off", -90.0},
      {"just past the underflow cut-off", Step40(-90.0, -1)},
      {"largest value", 0x1.fffffffffep126},
      {"most negative value", -0x1.fffffffffep126},
      {"ln 2", ReferenceValue(mpfr_log, 2.0)},
      {"reduction midway between k = 64 and 65", Cut40(64.5 * 0x1.62e42fefa39efp-8)},
      {"reduction midway between k = -1 and 0", Cut40(-0.5 * 0x1.62e42fefa39efp-8)},
      {"kernel top", Cut40(7.83)},
  };
  const double overflowLn = ReferenceValue(mpfr_log, 0x1p127 * (1 - 0x1p-41));
  const double underflowLn = ReferenceValue(mpfr_log, 0x1p-128 * (1 - 0x1p-41));
  for (int steps = -2; steps <= 2; ++steps) {
    cases.push_back({"near the overflow threshold", Step40(overflowLn, steps)});
    cases.push_back({"near the underflow threshold", Step40(underflowLn, steps)});
  }
  return cases;
}

TEST(Exp, AgreesWithMpfrOnEdgeValues) {
  for (const EdgeCase& c : EdgeCases()) {
    const double expected = ReferenceValue(mpfr_exp, c.input);
    double fast = -1;
    double accurate = -1;
    const bool fastDecided = ExpFast(c.input, fast);
    ExpAccurate(c.input, accurate);
    EXPECT_EQ(Bits(Exp(c.input)), Bits(expected)) << c.why << ": exp(" << Show(c.input) << ")";
    EXPECT_EQ(Bits(accurate), Bits(expected)) << c.why << ": accurate path, exp(" << Show(c.input) << ")";
    if (fastDecided) {
      EXPECT_EQ(Bits(fast), Bits(expected)) << c.why << ": fast path, exp(" << Show(c.input) << ")";
    }
  }
}

// Both sides of each threshold are really exercised: the last argument below
// the overflow threshold gives a value and the next one overflows, and so on.
TEST(Exp, ThresholdsFallBetweenNeighbours) {
  const double overflowLn = ReferenceValue(mpfr_log, 0x1p127 * (1 - 0x1p-41));
  const double underflowLn = ReferenceValue(mpfr_log, 0x1p-128 * (1 - 0x1p-41));
  int overflowSeen = 0;
  int finiteBigSeen = 0;
  int zeroSeen = 0;
  int tinySeen = 0;
  for (int steps = -2; steps <= 2; ++steps) {
    const double big = Exp(Step40(overflowLn, steps));
    overflowSeen += big == HUGE_VAL ? 1 : 0;
    finiteBigSeen += big != HUGE_VAL ? 1 : 0;
    const double small = Exp(Step40(underflowLn, steps));
    zeroSeen += small == 0 ? 1 : 0;
    tinySeen += small != 0 ? 1 : 0;
  }
  EXPECT_GT(overflowSeen, 0);
  EXPECT_GT(finiteBigSeen, 0);
  EXPECT_GT(zeroSeen, 0);
  EXPECT_GT(tinySeen, 0);
}

// The generated constants against MPFR: each double is the rounding it is
// said to be, bit for bit.
double Round(mpfr_srcptr v, mpfr_prec_t bits) {
  mpfr_t t;
  mpfr_init2(t, bits);
  mpfr_set(t, v, MPFR_RNDN);
  const double d = mpfr_get_d(t, MPFR_RNDN);
  mpfr_clear(t);
  return d;
}

// hi = v rounded to `hiBits`, lo = (v - hi) rounded to double; v is replaced
// by v - hi - lo.
void ExpectSplit(mpfr_ptr v, double hi, double lo, mpfr_prec_t hiBits, const std::string& what) {
  EXPECT_EQ(Bits(hi), Bits(Round(v, hiBits))) << what << " high part";
  mpfr_sub_d(v, v, hi, MPFR_RNDN);
  EXPECT_EQ(Bits(lo), Bits(Round(v, 53))) << what << " low part";
  mpfr_sub_d(v, v, lo, MPFR_RNDN);
}

TEST(Exp, GeneratedTableAndConstantsAgreeWithMpfr) {
  mpfr_t v;
  mpfr_init2(v, 300);
  for (int j = 0; j < (1 << kTableBits); ++j) {
    mpfr_set_si(v, j, MPFR_RNDN);
    mpfr_div_2ui(v, v, kTableBits, MPFR_RNDN);
    mpfr_exp2(v, v, MPFR_RNDN);
    ExpectSplit(v, kExp2Table[j].hi, kExp2Table[j].lo, 53, "2^(" + std::to_string(j) + "/128)");
  }
  mpfr_const_log2(v, MPFR_RNDN);
  mpfr_div_2ui(v, v, kTableBits, MPFR_RNDN);
  ExpectSplit(v, kStepHi, kStepMid, 38, "ln2/128");
  EXPECT_EQ(Bits(kStepLo), Bits(Round(v, 53))) << "ln2/128 last part";
  mpfr_const_log2(v, MPFR_RNDN);
  mpfr_ui_div(v, 1U << kTableBits, v, MPFR_RNDN);
  EXPECT_EQ(Bits(kInverseStep), Bits(Round(v, 53))) << "128/ln2";
  mpfr_clear(v);
}

}  // namespace
