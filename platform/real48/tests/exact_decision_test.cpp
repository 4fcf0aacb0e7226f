// The exact tier's decision handed chosen approximations and errors: it must
// refuse whenever the value plus or minus its error reaches a rounding
// boundary, and otherwise give the rounding every value in that interval has.
// (The tier's own evaluations are in exact_tier_test.cpp; their errors are
// far below the spacing of the boundaries, so they never show this.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "real48/maths/big_number.hpp"
#include "real48/maths/exact_tier_steps.hpp"

namespace {

namespace detail = kluven::real48_detail;
using detail::BigNumber;

// Magnitudes of 110 bits (the tier wants at least 105), worth 2^-109 each: a
// 40-bit value of index s is s 2^70, the boundary above it (2s + 1) 2^69.
constexpr int kBits = 110;
constexpr int kG = kBits - 1;
constexpr int kBoundaryShift = kBits - 41;

// base + offset.
BigNumber Offset(const BigNumber& base, std::int64_t offset) {
  const BigNumber distance(static_cast<std::uint64_t>(offset < 0 ? -offset : offset));
  return offset < 0 ? base - distance : base + distance;
}

struct Decision {
  bool decided;
  double value;
};

Decision Decide(const BigNumber& magnitude, std::uint64_t err, bool negative = false) {
  detail::ExactApproximation a;
  a.magnitude = magnitude;
  a.err = err;
  a.g = kG;
  a.negative = negative;
  double out = 0;
  const bool decided = detail::DecideRoundingOf(a, out);
  return {decided, out};
}

// The 40-bit value of index s in this scale.
double ValueOfIndex(std::uint64_t s) { return std::ldexp(static_cast<double>(s), kBoundaryShift + 1 - kG); }

BigNumber BoundaryAbove(std::uint64_t s) { return BigNumber(2 * s + 1).ShiftedLeft(kBoundaryShift); }

// Around a boundary B between the values of index s and s + 1, the value
// B + offset with error err: the interval holds B inside when |offset| < err,
// and the tier must refuse; it must decide, to offset's side, when
// |offset| > err. With B at an end of the interval either is right (the
// function value is never a boundary).
TEST(ExactDecision, RefusesExactlyWhenTheErrorReachesABoundary) {
  std::mt19937_64 engine(24U);
  std::uniform_int_distribution<std::uint64_t> index((std::uint64_t{1} << 39) + 1, (std::uint64_t{1} << 40) - 2);
  std::uniform_int_distribution<std::int64_t> offset(-(1 << 20), 1 << 20);
  std::uniform_int_distribution<std::uint64_t> error(0, 1 << 20);
  int failures = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t s = index(engine);
    const std::int64_t d = offset(engine);
    const auto distance = static_cast<std::uint64_t>(d < 0 ? -d : d);
    // Half the cases with the error one below, at, or one above the distance.
    const std::uint64_t near = distance + static_cast<std::uint64_t>((i / 2) % 3);
    const std::uint64_t err = (i & 1) != 0 ? error(engine) : (near == 0 ? 0 : near - 1);
    const BigNumber magnitude = Offset(BoundaryAbove(s), d);
    const bool straddles = distance < err;
    const bool clear = distance > err;
    const bool negative = (i & 8) != 0;
    const Decision got = Decide(magnitude, err, negative);
    const double expected = (negative ? -1 : 1) * ValueOfIndex(d < 0 ? s : s + 1);
    const bool wrong = (straddles && got.decided) || (clear && !got.decided) || (got.decided && got.value != expected);
    if (wrong && ++failures <= 10) {
      ADD_FAILURE() << "index " << s << ", offset " << d << ", error " << err << ": "
                    << (got.decided ? "decided " : "refused ") << std::hexfloat << got.value << ", expected "
                    << (straddles ? "a refusal " : "a decision ") << expected;
    }
  }
  EXPECT_EQ(failures, 0);
}

// Around a power of two 2^b the boundaries are 2^(b-41) below it and 2^(b-40)
// above it; an interval across 2^b that reaches neither rounds to 2^b.
struct PowerCase {
  const char* what;
  int boundaries;  // the offset's base: 2^b, less this many times 2^(b-41)
  std::int64_t offset;
  std::uint64_t err;
  bool decided;
};

const PowerCase kPowerCases[] = {
    {"across 2^b, far from both boundaries", 0, -1000, 2000, true},
    {"just below 2^b, reaching it", 0, -7, 7, true},
    {"across the boundary below 2^b", 1, -5, 10, false},
    {"across the boundary above 2^b", -2, -5, 10, false},
    {"just short of the boundary below", 1, 11, 10, true},
};

TEST(ExactDecision, AcrossAPowerOfTwoRoundsToItOrRefuses) {
  const BigNumber power = BigNumber::PowerOfTwo(kBits);
  const BigNumber spacing = BigNumber::PowerOfTwo(kBoundaryShift);
  for (const PowerCase& c : kPowerCases) {
    const BigNumber shift = spacing.TimesSmall(static_cast<std::uint64_t>(c.boundaries < 0 ? -c.boundaries : c.boundaries));
    const BigNumber base = c.boundaries < 0 ? power + shift : power - shift;
    const Decision got = Decide(Offset(base, c.offset), c.err);
    EXPECT_EQ(got.decided, c.decided) << c.what;
    if (got.decided) {
      EXPECT_EQ(got.value, std::ldexp(1.0, kBits - kG)) << c.what;
    }
  }
}

}  // namespace
