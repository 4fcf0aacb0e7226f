// sin and cos of the 48-bit real against MPFR at 40 bits: random arguments
// over the whole format, the kernel's range and huge exponents, each path on
// its own, edge and closest-approach arguments, the bound of the reduction of
// huge arguments, and the bits of 2/pi.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "maths_cases.hpp"
#include "real48/maths/maths.hpp"
#include "real48/maths/reduce_half_pi.hpp"
#include "reference.hpp"

namespace {

namespace detail = kluven::real48_detail;
using real48_reference::Approach;
using real48_reference::ApproachArgument;
using real48_reference::Bits;
using real48_reference::CaseCount;
using real48_reference::ClosestApproaches;
using real48_reference::DecodeExactly;
using real48_reference::FormatRange;
using real48_reference::RandomReals;
using real48_reference::ReferenceValue;
using real48_reference::TestSeed;

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Function {
  const char* name;
  double (*full)(double);
  bool (*fast)(double, double&);
  bool (*accurate)(double, double&);
  MpfrFunction mpfr;
};

const Function kFunctions[] = {
    {"sin", detail::Sin, detail::SinFast, detail::SinAccurate, mpfr_sin},
    {"cos", detail::Cos, detail::CosFast, detail::CosAccurate, mpfr_cos},
};

// Random arguments: any value of the format, the kernel's [pi/4, pi/2), values
// of a few periods, and huge ones (2^20 up, every exponent alike).
struct Range {
  const char* name;
  double (*draw)(RandomReals&, std::mt19937_64&);
};

double WithExponent(RandomReals& random, std::mt19937_64& engine, int lowest, int highest) {
  const double m = DecodeExactly(random.Uniform(1, 2).Bytes());
  const int e = lowest + static_cast<int>(engine() % static_cast<std::uint64_t>(highest - lowest + 1));
  return std::ldexp(random.Coin() ? m : -m, e);
}

const Range kRanges[] = {
    {"whole format", [](RandomReals& r, std::mt19937_64&) { return DecodeExactly(r.AnyValue().Bytes()); }},
    {"kernel [pi/4, pi/2)",
     [](RandomReals& r, std::mt19937_64&) { return DecodeExactly(r.Uniform(M_PI / 4, M_PI / 2).Bytes()); }},
    {"a few periods", [](RandomReals& r, std::mt19937_64&) { return DecodeExactly(r.Uniform(-20, 20).Bytes()); }},
    {"huge", [](RandomReals& r, std::mt19937_64& e) { return WithExponent(r, e, 20, 126); }},
};

// Calls check(f, range, x, MPFR's result) for `cases` arguments of every range,
// for sin and cos, with the same arguments for both.
template <typename Check>
void ForEachRandomArgument(int cases, std::uint64_t seed, Check check) {
  for (const Range& range : kRanges) {
    for (const Function& f : kFunctions) {
      RandomReals random(seed);
      std::mt19937_64 engine(seed + 1);
      for (int i = 0; i < cases; ++i) {
        const double x = range.draw(random, engine);
        check(f, range, x, ReferenceValue(f.mpfr, x));
      }
    }
  }
}

TEST(SinCos, AgreesWithMpfrOnRandomArguments) {
  const int cases = CaseCount() / 4;
  int failures = 0;
  ForEachRandomArgument(cases, TestSeed(), [&](const Function& f, const Range& range, double x, double expected) {
    const double ours = f.full(x);
    if (Bits(ours) != Bits(expected) && ++failures <= 5) {
      ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ") = " << ours << ", MPFR " << expected << " ("
                    << range.name << ")";
    }
  });
  EXPECT_EQ(failures, 0);
}

// Each path alone: the fast path's decisions are right, and it decides almost
// all arguments of every range; the accurate path decides every case, rightly.
TEST(SinCos, EachPathAloneAgreesWithMpfr) {
  const int cases = CaseCount() / 10;
  struct Counts {
    int fastDecided = 0;
    int fastWrong = 0;
    int accurateUndecided = 0;
    int accurateWrong = 0;
  };
  std::map<std::string, Counts> counts;  // by function and range
  ForEachRandomArgument(cases, TestSeed() + 2, [&](const Function& f, const Range& range, double x, double expected) {
    Counts& c = counts[std::string(f.name) + " on " + range.name];
    double fast = 0;
    if (f.fast(x, fast)) {
      ++c.fastDecided;
      c.fastWrong += Bits(fast) != Bits(expected) ? 1 : 0;
    }
    double accurate = 0;
    c.accurateUndecided += f.accurate(x, accurate) ? 0 : 1;
    c.accurateWrong += Bits(accurate) != Bits(expected) ? 1 : 0;
  });
  for (const auto& [name, c] : counts) {
    EXPECT_EQ(c.fastWrong, 0) << name;
    EXPECT_EQ(c.accurateWrong, 0) << name;
    EXPECT_EQ(c.accurateUndecided, 0) << name;
    // The fast result carries about 13 bits beyond the 40 kept and an error
    // near 2^-53: a boundary falls in its interval for about 1 in 2000.
    EXPECT_GT(c.fastDecided, cases - cases / 200) << name;
    std::printf("%s: %d cases, fast path decides %.4f%%\n", name.c_str(), cases, 100.0 * c.fastDecided / cases);
  }
}

struct EdgeCase {
  double x;
  const char* why;
};

const EdgeCase kEdges[] = {
    {0.0, "zero"},
    {0x1p-128, "smallest value"},
    {0x1.fffffffffep-22, "largest argument where sin x rounds to x"},
    {0x1p-21, "first argument on the paths"},
    {0x1.921fb54442p-1, "just below pi/4: no reduction"},
    {0x1.921fb54443p-1, "just above pi/4: first with k = 1"},
    {0x1.921fb54442p+0, "next to pi/2"},
    {0x1.2d97c7f332p+1, "just below 3pi/4: last with k = 1 taken as known"},
    {0x1.2d97c7f334p+1, "just above 3pi/4: first with k found by multiplying"},
    {0x1.921fb54442p+1, "next to pi"},
    {0x1.fffffffffep+19, "largest Cody-Waite argument"},
    {0x1p20, "smallest Payne-Hanek argument"},
    {1030133289026.0 * 0x1p-16, "closest approach to a multiple of pi/2 (2^-45.24)"},
    {680751094042.0 * 0x1p-20, "closest approach below 2^20 (2^-42.25)"},
    {376535002241.0 * 0x1p87, "closest approach at the largest exponent"},
    {863554413089.0 * 0x1p-39, "closest to pi/2 with 40 bits"},
    {0x1.fffffffffep+126, "largest value"},
    {0x1.2ced32a16ap+126, "1e38 to 40 bits"},
};

TEST(SinCos, AgreesWithMpfrOnEdgeValues) {
  for (const Function& f : kFunctions) {
    for (const EdgeCase& edge : kEdges) {
      for (const double x : {edge.x, -edge.x}) {
        const double expected = ReferenceValue(f.mpfr, x);
        EXPECT_EQ(Bits(f.full(x)), Bits(expected)) << f.name << "(" << std::hexfloat << x << "): " << edge.why;
        double accurate = 0;
        EXPECT_TRUE(f.accurate(x, accurate)) << f.name << ": " << edge.why;
        EXPECT_EQ(Bits(accurate), Bits(expected)) << f.name << " accurate: " << edge.why;
      }
    }
  }
}

// Every exponent's closest approach to a multiple of pi/2, on both paths.
TEST(SinCos, AgreesWithMpfrAtEachExponentsClosestApproach) {
  for (const Approach& a : ClosestApproaches()) {
    const double x = ApproachArgument(a);
    for (const Function& f : kFunctions) {
      const double expected = ReferenceValue(f.mpfr, x);
      EXPECT_EQ(Bits(f.full(x)), Bits(expected)) << f.name << "(" << a.q << " * 2^" << a.exponent << ")";
      double accurate = 0;
      EXPECT_TRUE(f.accurate(x, accurate)) << f.name << "(" << a.q << " * 2^" << a.exponent << ")";
      EXPECT_EQ(Bits(accurate), Bits(expected)) << f.name << " accurate (" << a.q << " * 2^" << a.exponent << ")";
    }
  }
}

// The fast path's reduction of huge arguments against x - k pi/2 from MPFR at
// 600 bits: k mod 4 and r within the stated bound, at every exponent of its
// range, for the extreme significands, random ones and the closest approaches.
struct Reduction {
  bool quadrantAgrees;
  bool withinBound;
};

Reduction CompareLargeReduction(double x) {
  const detail::ReducedArgument a = detail::ReduceHalfPiLarge(x);
  mpfr_t halfPi;
  mpfr_t k;
  mpfr_t r;
  mpfr_inits2(600, halfPi, k, r, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_pi(halfPi, MPFR_RNDN);
  mpfr_div_2ui(halfPi, halfPi, 1, MPFR_RNDN);
  mpfr_set_d(r, x, MPFR_RNDN);
  mpfr_div(k, r, halfPi, MPFR_RNDN);
  mpfr_rint(k, k, MPFR_RNDN);
  mpfr_mul(halfPi, halfPi, k, MPFR_RNDN);
  mpfr_sub(r, r, halfPi, MPFR_RNDN);  // x - k pi/2
  mpfr_sub_d(r, r, a.r.hi, MPFR_RNDN);
  mpfr_sub_d(r, r, a.r.lo, MPFR_RNDN);
  mpfr_set_d(halfPi, a.err, MPFR_RNDN);  // exact
  const bool withinBound = mpfr_cmpabs(r, halfPi) <= 0;
  mpfr_fmod_ui(k, k, 4, MPFR_RNDN);
  const bool quadrantAgrees = mpfr_get_ui(k, MPFR_RNDN) == a.quadrant;
  mpfr_clears(halfPi, k, r, static_cast<mpfr_ptr>(nullptr));
  return {quadrantAgrees, withinBound};
}

TEST(SinCos, LargeReductionStaysWithinItsBound) {
  struct Significand {
    std::uint64_t m;  // 40 bits
    const char* why;
  };
  const Significand kSignificands[] = {
      {std::uint64_t{1} << 39, "smallest significand"},
      {(std::uint64_t{1} << 40) - 1, "largest significand: every piece's product near 2^64"},
      {0xAAAAAAAAAAU, "alternating bits"},
  };
  std::mt19937_64 engine(TestSeed() + 3);
  for (int e = -19; e <= 87; ++e) {
    std::vector<std::pair<std::uint64_t, std::string>> cases;
    for (const Significand& s : kSignificands) {
      cases.emplace_back(s.m, s.why);
    }
    for (int i = 0; i < 20; ++i) {
      cases.emplace_back((engine() >> 24) | (std::uint64_t{1} << 39), "random significand");
    }
    for (const auto& [m, why] : cases) {
      const double x = std::ldexp(static_cast<double>(m), e);
      const Reduction got = CompareLargeReduction(x);
      EXPECT_TRUE(got.quadrantAgrees) << "k mod 4 of " << m << " * 2^" << e << ": " << why;
      EXPECT_TRUE(got.withinBound) << m << " * 2^" << e << ": " << why;
    }
  }
  for (const Approach& a : ClosestApproaches()) {
    const double x = ApproachArgument(a);
    if (x >= 0x1p20) {
      const Reduction got = CompareLargeReduction(x);
      EXPECT_TRUE(got.quadrantAgrees) << "k mod 4 at the closest approach " << a.q << " * 2^" << a.exponent;
      EXPECT_TRUE(got.withinBound) << "closest approach " << a.q << " * 2^" << a.exponent;
    }
  }
}

// The table's words against 2/pi from MPFR's pi at 1000 bits, and pi/2's
// pieces against the stated remainders.
TEST(SinCos, TableHoldsTheBitsOfTwoOverPi) {
  mpfr_t twoOverPi;
  mpfr_t word;
  mpfr_init2(twoOverPi, 1000);
  mpfr_init2(word, 1000);
  mpfr_const_pi(twoOverPi, MPFR_RNDN);
  mpfr_ui_div(twoOverPi, 2, twoOverPi, MPFR_RNDN);
  EXPECT_EQ(detail::kTwoOverPiWords[0], 0U) << "the leading zero word";
  for (std::size_t i = 1; i < std::size(detail::kTwoOverPiWords); ++i) {
    // Word i holds bits 64 (i - 1) + 1 to 64 i after the point.
    mpfr_mul_2ui(twoOverPi, twoOverPi, 32, MPFR_RNDN);
    mpfr_floor(word, twoOverPi);
    mpfr_sub(twoOverPi, twoOverPi, word, MPFR_RNDN);
    const std::uint64_t high = mpfr_get_ui(word, MPFR_RNDN);
    mpfr_mul_2ui(twoOverPi, twoOverPi, 32, MPFR_RNDN);
    mpfr_floor(word, twoOverPi);
    mpfr_sub(twoOverPi, twoOverPi, word, MPFR_RNDN);
    const std::uint64_t low = mpfr_get_ui(word, MPFR_RNDN);
    EXPECT_EQ(detail::kTwoOverPiWords[i], (high << 32) | low) << "word " << i;
  }
  // pi/2 minus its pieces, against the bounds the reduction's account uses.
  struct Split {
    double pieces[3];
    double bound;
    const char* why;
  };
  const Split splits[] = {
      {{detail::kHalfPi1, detail::kHalfPi2, detail::kHalfPi3}, 0x1.2p-123, "Cody-Waite pieces"},
      {{detail::kHalfPiHi, detail::kHalfPiLo, 0}, 0x1p-109, "double-double"},
  };
  for (const Split& split : splits) {
    mpfr_const_pi(word, MPFR_RNDN);
    mpfr_div_2ui(word, word, 1, MPFR_RNDN);
    for (const double piece : split.pieces) {
      mpfr_sub_d(word, word, piece, MPFR_RNDN);
    }
    EXPECT_LE(std::fabs(mpfr_get_d(word, MPFR_RNDN)), split.bound) << split.why;
  }
  mpfr_clear(twoOverPi);
  mpfr_clear(word);
}

}  // namespace
