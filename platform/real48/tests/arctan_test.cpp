// arctan on the 48-bit real's doubles against MPFR at 40 bits: random
// arguments over the format and the kernel's range, each path on its own,
// edge values, and the generated tables.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>

#include "maths_cases.hpp"
#include "real48/maths/double_double.hpp"
#include "real48/maths/maths.hpp"
#include "reference.hpp"

namespace kluven::real48_detail {
#include "real48/maths/arctan_data.inc"
}  // namespace kluven::real48_detail

namespace {

using kluven::real48_detail::Arctan;
using kluven::real48_detail::ArctanAccurate;
using kluven::real48_detail::ArctanFast;
using real48_reference::Bits;
using real48_reference::CaseCount;
using real48_reference::FormatRange;
using real48_reference::ReferenceValue;
using real48_reference::TestSeed;

// Arguments of the format as doubles: 40 significant bits.
class Arguments {
 public:
  explicit Arguments(std::uint64_t seed) : engine_(seed) {}

  // Any value: exponent -128 .. 126, any significand, either sign.
  double AnyValue() {
    const std::uint64_t bits = engine_();
    const std::uint64_t exponent = 1023 - 128 + bits % 255;
    const std::uint64_t fraction = (bits >> 8) & ((std::uint64_t{1} << 39) - 1);
    const std::uint64_t sign = (bits >> 63) << 63;
    return std::bit_cast<double>(sign | exponent << 52 | fraction << 13);
  }

  // Uniform in [low, high), cut to 40 significant bits.
  double Uniform(double low, double high) {
    return CutToFortyBits(std::uniform_real_distribution<double>(low, high)(engine_));
  }

  static double CutToFortyBits(double x) { return std::bit_cast<double>(Bits(x) & ~std::uint64_t{0x1FFF}); }

 private:
  std::mt19937_64 engine_;
};

// One family of random arguments: the whole format, the kernel's range, and
// both sides of 1 where the two branches meet.
struct Family {
  const char* name;
  double (*draw)(Arguments&);
};

const Family kFamilies[] = {
    {"whole format", [](Arguments& a) { return a.AnyValue(); }},
    {"kernel [1, 2501]", [](Arguments& a) { return a.Uniform(1, 2501); }},
    {"[-2, 2]", [](Arguments& a) { return a.Uniform(-2, 2); }},
};

TEST(Real48Arctan, AgreesWithMpfrOnRandomArguments) {
  const int cases = CaseCount();
  std::printf("seed %llu (KLUVEN_REAL48_SEED), %d cases per family\n", static_cast<unsigned long long>(TestSeed()),
              cases / 3);
  for (const Family& family : kFamilies) {
    Arguments arguments(TestSeed());
    int failures = 0;
    for (int n = 0; n < cases / 3; ++n) {
      const double x = family.draw(arguments);
      const double expected = ReferenceValue(mpfr_atan, x);
      if (Bits(Arctan(x)) != Bits(expected) && ++failures <= 10) {
        ADD_FAILURE() << family.name << ": arctan(" << std::hexfloat << x << ") = " << Arctan(x) << ", MPFR "
                      << expected;
      }
    }
    EXPECT_EQ(failures, 0) << family.name;
  }
}

// The fast path alone: every rounding it decides is right, and it decides
// almost all of them (the accurate path is for the rest).
TEST(Real48Arctan, FastPathIsRightWhenItDecides) {
  const int cases = CaseCount() / 3;
  for (const Family& family : kFamilies) {
    Arguments arguments(TestSeed() + 1);
    int failures = 0;
    int undecided = 0;
    for (int n = 0; n < cases; ++n) {
      const double x = family.draw(arguments);
      double out = 0;
      if (!ArctanFast(x, out)) {
        ++undecided;
      } else if (Bits(out) != Bits(ReferenceValue(mpfr_atan, x)) && ++failures <= 10) {
        ADD_FAILURE() << family.name << ": fast arctan(" << std::hexfloat << x << ") = " << out;
      }
    }
    const double share = static_cast<double>(undecided) / cases;
    std::printf("%s: fast path undecided on %.4f%% of %d\n", family.name, 100 * share, cases);
    EXPECT_EQ(failures, 0) << family.name;
    EXPECT_LT(share, 0.005) << family.name;
  }
}

// The accurate path alone decides every rounding, and rightly.
TEST(Real48Arctan, AccuratePathDecidesEveryRounding) {
  const int cases = CaseCount() / 6;
  for (const Family& family : kFamilies) {
    Arguments arguments(TestSeed() + 2);
    int failures = 0;
    for (int n = 0; n < cases; ++n) {
      const double x = family.draw(arguments);
      double out = 0;
      const bool decided = ArctanAccurate(x, out);
      if ((!decided || Bits(out) != Bits(ReferenceValue(mpfr_atan, x))) && ++failures <= 10) {
        ADD_FAILURE() << family.name << ": accurate arctan(" << std::hexfloat << x << ") = " << out
                      << (decided ? "" : " (undecided)");
      }
    }
    EXPECT_EQ(failures, 0) << family.name;
  }
}

// Results decided without evaluation, with the values they must have.
TEST(Real48Arctan, ExactCases) {
  const double halfPi40 = 0x1.921fb54442p+0;
  const struct {
    double input;
    double expected;
    const char* why;
  } kCases[] = {
      {0.0, 0.0, "zero"},
      {-0.0, -0.0, "negative zero keeps its sign"},
      {0x1p-128, 0x1p-128, "smallest value: arctan x = x"},
      {0x1.fffffffffep-22, 0x1.fffffffffep-22, "largest value below 2^-21: still x"},
      {-0x1.8p-30, -0x1.8p-30, "tiny negative: x"},
      {0x1p40, halfPi40, "2^40: pi/2 rounded"},
      {-0x1p40, -halfPi40, "-2^40: -pi/2 rounded"},
      {0x1.fffffffffep126, halfPi40, "largest value: pi/2 rounded"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Bits(Arctan(c.input)), Bits(c.expected)) << c.why;
    EXPECT_EQ(Bits(ReferenceValue(mpfr_atan, c.input)), Bits(c.expected)) << c.why << " (MPFR disagrees with the table)";
  }
}

// Arguments at the seams of both paths, against MPFR, both signs.
TEST(Real48Arctan, AgreesWithMpfrAtTheSeams) {
  const struct {
    double input;
    const char* why;
  } kCases[] = {
      {0x1p-21, "smallest argument that is evaluated"},
      {0x1.fffffffffep-8, "just below the cells: the polynomial alone"},
      {0x1p-7, "first cell"},
      {0x1.04p0, "a cell's middle: r = 0"},
      {0x1.08p0, "a cell's lower end"},
      {0x1.07fffffffep0, "a cell's upper end"},
      {0x1.fffffffffep6, "last cell"},
      {0x1p7, "above the cells: -1/x"},
      {0x1p-6, "first grid step: t * 32 + 0.5 = 1"},
      {0x1.fffffffffep-7, "just below the first grid step"},
      {0.5, "a grid point: r = 0"},
      {0x1.07fffffffep-1, "t * 32 just below a half: rounds down"},
      {0x1.08p-1, "t * 32 at a half: rounds up"},
      {1.0, "1: pi/4 from the table"},
      {0x1.0000000002p0, "just above 1: the reciprocal branch"},
      {0x1.fffffffffep-1, "just below 1"},
      {2.0, "reciprocal exactly a grid point"},
      {64.0, "reciprocal 2^-6: first grid step"},
      {2500.0, "kernel's upper end"},
      {2501.0, "kernel's upper end"},
      {0x1.fffffffffep39, "largest value below 2^40: evaluated"},
      {1e6, "large, reciprocal not exact"},
      {0x1.921fb54442p+0, "pi/2 rounded"},
  };
  for (const auto& c : kCases) {
    for (const double x : {c.input, -c.input}) {
      EXPECT_EQ(Bits(Arctan(x)), Bits(ReferenceValue(mpfr_atan, x))) << c.why << ": " << std::hexfloat << x;
      double fast = 0;
      if (ArctanFast(x, fast)) {
        EXPECT_EQ(Bits(fast), Bits(ReferenceValue(mpfr_atan, x))) << c.why << " (fast path)";
      }
      double accurate = 0;
      EXPECT_TRUE(ArctanAccurate(x, accurate)) << c.why;
      EXPECT_EQ(Bits(accurate), Bits(ReferenceValue(mpfr_atan, x))) << c.why << " (accurate path)";
    }
  }
}

// The generated tables: each entry hi + lo is arctan(i/32) (or pi/2 minus it),
// or arctan of a cell's middle, with hi the nearest double and lo the nearest
// double to the rest.
TEST(Real48Arctan, TablesMatchMpfr) {
  using kluven::real48_detail::DoubleDouble;
  mpfr_t value;
  mpfr_t rest;
  mpfr_init2(value, 300);
  mpfr_init2(rest, 300);
  for (int i = 0; i <= 32; ++i) {
    for (const bool complement : {false, true}) {
      mpfr_set_si(value, i, MPFR_RNDN);
      mpfr_div_ui(value, value, 32, MPFR_RNDN);
      mpfr_atan(value, value, MPFR_RNDN);
      if (complement) {
        mpfr_const_pi(rest, MPFR_RNDN);
        mpfr_div_ui(rest, rest, 2, MPFR_RNDN);
        mpfr_sub(value, rest, value, MPFR_RNDN);
      }
      const DoubleDouble entry = complement ? kluven::real48_detail::kComplementOfGrid[i]
                                            : kluven::real48_detail::kArctanOfGrid[i];
      const double hi = mpfr_get_d(value, MPFR_RNDN);
      mpfr_sub_d(rest, value, hi, MPFR_RNDN);
      EXPECT_EQ(Bits(entry.hi), Bits(hi)) << "i = " << i << (complement ? " (complement)" : "");
      EXPECT_EQ(Bits(entry.lo), Bits(mpfr_get_d(rest, MPFR_RNDN))) << "i = " << i << (complement ? " (complement)" : "");
    }
  }
  // The cells' table: arctan of each cell's middle (64 + 2m + 1) 2^(e-6),
  // binade by binade from 2^-7.
  static_assert(std::size(kluven::real48_detail::kArctanOfCellMiddle) == 14 * 32);
  int index = 0;
  for (int e = -7; e <= 6; ++e) {
    for (int m = 0; m < 32; ++m, ++index) {
      mpfr_set_si_2exp(value, 64 + 2 * m + 1, e - 6, MPFR_RNDN);
      mpfr_atan(value, value, MPFR_RNDN);
      const DoubleDouble entry = kluven::real48_detail::kArctanOfCellMiddle[index];
      const double hi = mpfr_get_d(value, MPFR_RNDN);
      mpfr_sub_d(rest, value, hi, MPFR_RNDN);
      EXPECT_EQ(Bits(entry.hi), Bits(hi)) << "cell " << m << " of 2^" << e;
      EXPECT_EQ(Bits(entry.lo), Bits(mpfr_get_d(rest, MPFR_RNDN))) << "cell " << m << " of 2^" << e;
    }
  }
  mpfr_clear(value);
  mpfr_clear(rest);
}

}  // namespace
