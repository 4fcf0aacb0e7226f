// The reference against MPFR alone, argument by argument, on runs where the
// stepped polynomial is most easily wrong: results that change binade or sign
// (ln about 1, sin about pi), results at the format's ends (exp about its
// overflow and its flush to zero), both signs of the step, and long runs whose
// integer part carries; and where the rotation of huge sin and cos arguments
// is: results near zero (tiny ulps), binades from 2^10 to 2^126, a whole run
// and its restart.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "verify/reference/reference.hpp"
#include "verify/reference/rotation.hpp"

namespace {

using namespace kluven::verify;

struct RunCase {
  const char* name;
  Function fn;
  int sign;
  int exponent;
  std::uint64_t mBegin;
  double threshold = 0x1p-30;  // candidates: d below it
};

// pi/2 = 1 + m 2^-39 and pi = 2 (1 + m 2^-39) at m = 313798599201.x;
// 127 ln 2 = 64 (1 + m 2^-39) at m = 206413481954.x, 128 ln 2 at 212367570897.x.
constexpr RunCase kRuns[] = {
    {"ln just above 1", Function::kLn, 1, 0, 0},
    {"ln just below 1", Function::kLn, 1, -1, kBinadeSize - 3000},
    {"ln of the smallest values", Function::kLn, 1, -128, 123456789},
    {"ln of the largest values", Function::kLn, 1, 126, kBinadeSize - 3000},
    {"exp about its overflow", Function::kExp, 1, 6, 206413481954 - 1500},
    {"exp about its flush to zero", Function::kExp, -1, 6, 212367570897 - 1500},
    {"exp of negative arguments", Function::kExp, -1, -3, 99999999},
    {"exp of tiny arguments", Function::kExp, 1, -41, 0},
    {"arctan near its settled end", Function::kArctan, 1, 39, kBinadeSize - 3000},
    {"arctan of tiny arguments", Function::kArctan, 1, -21, 77777},
    {"sin through pi", Function::kSin, 1, 1, 313798599201 - 1500},
    {"cos through pi/2", Function::kCos, 1, 0, 313798599201 - 1500},
    {"sin about its maximum", Function::kSin, 1, 0, 313798599201 - 1500},
    // Rotation. |sin| = 2^-40.7 at 2^10 (1 + 484148200221 2^-39), 2^-41.3 at
    // 2^20 (1 + 130995280154 2^-39), 2^-34.9 at 2^30 (1 + 2398677206 2^-39);
    // |cos| = 2^-39.6 at 2^10 (1 + 5988676567 2^-39).
    {"sin of huge arguments", Function::kSin, 1, 60, 5555555},
    {"sin near a multiple of pi, 2^10", Function::kSin, 1, 10, 484148200221 - 1500},
    {"sin near a multiple of pi, 2^20", Function::kSin, 1, 20, 130995280154 - 1500},
    {"sin near a multiple of pi, 2^30", Function::kSin, 1, 30, 2398677206 - 1500},
    {"cos near an odd multiple of pi/2, 2^10", Function::kCos, 1, 10, 5988676567 - 1500},
    {"cos of 2^90", Function::kCos, 1, 90, 987654321987},
    {"sin at the format's end, 2^126", Function::kSin, 1, 126, kBinadeSize - 3000},
    // Hard cases of the sampled huge arguments: sin(0x1.46e1eeae94p+126) at
    // d = 2^-26.85, cos(0x1.ad17705584p+70) at 2^-25.36.
    {"sin, a hard case at 2^126", Function::kSin, 1, 126, 152219113290 - 1500, 0x1p-20},
    {"cos, a hard case at 2^70", Function::kCos, 1, 70, 371711290050 - 1500, 0x1p-20},
};

// v against MPFR alone at x: the same result, d within the bounds (2^-32
// polynomial, 2^-34 rotation), and a candidate (d below the threshold)
// decided by MPFR, as the hard cases need. Returns whether x is a candidate.
bool ExpectAsMpfr(Function fn, double x, const ReferenceValue& v, double threshold, int& differences) {
  const ReferenceValue direct = MpfrReference(fn, x);
  if (v.want != direct.want && differences++ < 5) {
    ADD_FAILURE() << std::hexfloat << "f(" << x << "): stepped " << v.want << ", MPFR " << direct.want;
  }
  EXPECT_NEAR(v.distance, direct.distance, 0x1p-31) << std::hexfloat << x;
  if (direct.distance < threshold) {
    EXPECT_TRUE(v.byMpfr) << std::hexfloat << x;
    EXPECT_EQ(v.distance, direct.distance) << std::hexfloat << x;
    return true;
  }
  return false;
}

TEST(Reference, AgreesWithMpfrOnEveryArgumentOfHardRuns) {
  constexpr std::size_t kCount = 3000;
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.name);
    const Binade binade = *FindBinade(c.fn, c.sign, c.exponent);
    Reference reference(c.fn, c.sign, c.exponent, binade.method, c.threshold);
    std::vector<ReferenceValue> values(kCount);
    reference.Compute(c.mBegin, kCount, values.data());
    int differences = 0;
    std::uint64_t by_mpfr = 0;
    int candidates = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
      const double x = Argument(c.sign, c.exponent, c.mBegin + i);
      candidates += ExpectAsMpfr(c.fn, x, values[i], c.threshold, differences) ? 1 : 0;
      by_mpfr += values[i].byMpfr ? 1U : 0U;
    }
    if (binade.method == Method::kRotation) {
      EXPECT_LT(by_mpfr, kCount / 50);  // the rotation decides nearly all
    }
    if (c.threshold > 0x1p-30) {
      EXPECT_GE(candidates, 1);  // the hard case
    }
  }
}

// Over more than one run of the rotation (2^16 arguments, then a restart
// from MPFR): its error grows with the steps, so the end of the run is where
// a wrong bound or constant shows. Every 61st argument and the last and first
// 500 about the restart.
TEST(Reference, RotationHoldsOverAWholeRunAndItsRestart) {
  constexpr std::size_t kRun = std::size_t{1} << 16;
  constexpr std::size_t kCount = kRun + 1000;
  constexpr std::uint64_t kBegin = 271828182845;
  Reference reference(Function::kCos, 1, 40, Method::kRotation, 0x1p-30);
  std::vector<ReferenceValue> values(kCount);
  reference.Compute(kBegin, kCount, values.data());
  int differences = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (i % 61 == 0 || (i > kRun - 500 && i < kRun + 500)) {
      ExpectAsMpfr(Function::kCos, Argument(1, 40, kBegin + i), values[i], 0x1p-30, differences);
    }
  }
}

// The values given in blocks by Next are those of one Compute, bit for bit,
// whatever the blocks: a block may end inside a stepped run, inside MPFR's
// arguments, at a rotation's restart or one before it, and the runs
// themselves are cut as for one call.
TEST(Reference, BlocksGiveTheValuesOfOneCall) {
  struct BlockCase {
    const char* name;
    Function fn;
    int sign;
    int exponent;
    Method method;
    std::uint64_t mBegin;
    std::size_t count, block;
  };
  constexpr std::size_t kRun = Rotation::kRunLength;
  constexpr BlockCase kCases[] = {
      {"polynomial runs, blocks not dividing them", Function::kExp, 1, 1, Method::kPolynomial, 12345, 70000, 1000},
      {"one argument at a time", Function::kArctan, 1, 3, Method::kPolynomial, 0, 3000, 1},
      {"halved runs and MPFR's arguments about ln 1", Function::kLn, 1, -1, Method::kPolynomial,
       kBinadeSize - 5000, 5000, 37},
      {"sin through pi, a block the whole", Function::kSin, 1, 1, Method::kPolynomial, 313798599201 - 1500, 3000,
       3000},
      // The restart shows where results are small (ulps of 2^-60 about the
      // zero of sin at 2^10 (1 + 484148200221 2^-39)): the run's error is
      // then wider than d's resolution, and stepping on differs from it.
      {"rotation, blocks across its restart", Function::kSin, 1, 10, Method::kRotation,
       484148200221 - kRun - 1000, kRun + 2000, 4097},
      {"rotation, a block ending just before its restart", Function::kSin, 1, 10, Method::kRotation,
       484148200221 - kRun - 1000, kRun + 2000, kRun - 1},
      {"MPFR on each argument", Function::kCos, 1, 0, Method::kMpfr, 999, 100, 7},
  };
  for (const BlockCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Reference whole(c.fn, c.sign, c.exponent, c.method, 0x1p-30);
    std::vector<ReferenceValue> expected(c.count);
    whole.Compute(c.mBegin, c.count, expected.data());

    Reference blocked(c.fn, c.sign, c.exponent, c.method, 0x1p-30);
    blocked.Begin(c.mBegin, c.count);
    std::vector<ReferenceValue> block(c.block);
    std::size_t at = 0;
    for (std::size_t n; (n = static_cast<std::size_t>(blocked.Next(c.block, block.data()))) > 0; at += n) {
      ASSERT_LE(at + n, c.count);
      for (std::size_t i = 0; i < n; ++i) {
        const ReferenceValue& want = expected[at + i];
        const ReferenceValue& got = block[i];
        ASSERT_TRUE(std::bit_cast<std::uint64_t>(got.want) == std::bit_cast<std::uint64_t>(want.want) &&
                    std::bit_cast<std::uint64_t>(got.distance) == std::bit_cast<std::uint64_t>(want.distance) &&
                    got.byMpfr == want.byMpfr)
            << "argument " << at + i << std::hexfloat << ": " << got.want << " d " << got.distance << ", one call "
            << want.want << " d " << want.distance;
      }
    }
    EXPECT_EQ(at, c.count);
  }
}

// The 128-bit products of the rotation: from 32-bit halves as on hosts
// without a 128-bit integer, and the fixed-point products' carries.
TEST(Rotation, PortableProductsAreExact) {
  constexpr std::uint64_t kMax = ~std::uint64_t{0};
  struct Product {
    std::uint64_t a, b;
    Word128 product;
  };
  constexpr Product kProducts[] = {
      {0, kMax, {0, 0}},
      {kMax, kMax, {kMax - 1, 1}},
      {0xffffffff, 0x100000001, {0, 0xffffffffffffffff}},
      {std::uint64_t{1} << 63, 2, {1, 0}},
      {0x123456789abcdef0, 0x0fedcba987654321, {0x0121fa00ad77d742, 0x2236d88fe5618cf0}},
  };
  for (const Product& p : kProducts) {
    EXPECT_EQ(MultiplyPortable(p.a, p.b), p.product) << std::hex << p.a << " * " << p.b;
    EXPECT_EQ(Multiply(p.a, p.b), p.product) << std::hex << p.a << " * " << p.b;
    EXPECT_EQ(MultiplyPortable(p.b, p.a), p.product) << std::hex << p.b << " * " << p.a;
  }
  // Fixed-point products (1 = 2^124), with carries through every word.
  struct Shifted {
    Word128 a, b, product;
  };
  constexpr Shifted kShifted[] = {
      {{std::uint64_t{1} << 59, 0}, {std::uint64_t{1} << 59, 0}, {std::uint64_t{1} << 58, 0}},  // 1/2 1/2
      {{std::uint64_t{1} << 60, 0}, {0x0123456789abcdef, 0xfedcba9876543210}, {0x0123456789abcdef, 0xfedcba9876543210}},
      {{0x3fffffffffffffff, kMax}, {0x3fffffffffffffff, kMax}, {kMax, kMax - 7}},  // (2^126 - 1)^2
      {{0x3fffffffffffffff, 0x8000000000000001}, {0x3fffffff00000000, kMax}, {0xfffffffc00000002, 0x00000007fffffff7}},
  };
  for (const Shifted& p : kShifted) {
    EXPECT_EQ(MultiplyShift(p.a, p.b), p.product) << std::hex << p.a.hi << ":" << p.a.lo;
  }
}

TEST(Reference, FollowsTheFormatAtItsEnds) {
  EXPECT_EQ(MpfrReference(Function::kExp, 89.0).want, HUGE_VAL);
  EXPECT_EQ(MpfrReference(Function::kExp, -89.0).want, 0.0);
  EXPECT_EQ(MpfrReference(Function::kLn, 1.0).want, 0.0);
}

}  // namespace
