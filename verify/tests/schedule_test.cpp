// The order in which a run hands out its units: the costliest first (huge sin
// and cos by rotation, then sin and cos by polynomials, then the rest, a short
// last slice after the whole ones), equal costs in the order given, without
// the finished units or repeats.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "verify/run/driver.hpp"
#include "verify/run/schedule.hpp"

namespace {

using namespace kluven::verify;

TEST(Pending, HandsOutTheCostliestUnitsFirst) {
  constexpr int kSliceBits = 36;  // exp's binade 6 ends a quarter into its fourth slice
  const Unit ln{Function::kLn, 1, 3, 0};
  const Unit exp_whole{Function::kExp, 1, 6, 2};
  const Unit exp_short{Function::kExp, 1, 6, 3};
  const Unit arctan{Function::kArctan, 1, 3, 1};
  const Unit sin_polynomial{Function::kSin, 1, 0, 0};
  const Unit cos_polynomial{Function::kCos, 1, -3, 4};
  const Unit sin_rotation{Function::kSin, 1, 60, 7};
  const Unit cos_rotation{Function::kCos, 1, 10, 0};
  const Unit finished{Function::kArctan, 1, 4, 0};
  const std::vector<Unit> units = {exp_short, ln,           sin_polynomial, cos_rotation, finished, arctan,
                                   ln,        exp_whole,    cos_polynomial, sin_rotation};
  std::vector<UnitResult> done(1);
  done[0].unit = finished;
  const std::vector<Unit> expected = {cos_rotation, sin_rotation, sin_polynomial, cos_polynomial,
                                      ln,           arctan,       exp_whole,      exp_short};
  EXPECT_EQ(Pending(units, done, kSliceBits), expected);
}

}  // namespace

namespace {

// --all's units, made as they are handed out: each unit of the domain once,
// the kinds by cost (rotation, then sin and cos by polynomials, then the
// rest), and at 2^8 arguments a unit (some 2^31 units, tens of GB as a list)
// the first come at once.
TEST(UnitSource, GivesEveryUnitOfTheDomainOnceCostliestKindFirst) {
  constexpr int kSliceBits = 36;
  UnitSource source = UnitSource::WholeDomain(kSliceBits);
  const std::vector<Unit> all = AllUnits(kSliceBits);
  EXPECT_EQ(source.Size(), all.size());
  std::set<Unit> given;
  std::uint64_t last_per_argument = ~std::uint64_t{0};
  for (std::optional<Unit> u; (u = source.Next());) {
    EXPECT_TRUE(given.insert(*u).second) << UnitName(*u);
    const std::uint64_t arguments = RangeOf(*u, kSliceBits)->mEnd - RangeOf(*u, kSliceBits)->mBegin;
    const std::uint64_t per_argument = ExpectedCost(*u, kSliceBits) / arguments;
    EXPECT_LE(per_argument, last_per_argument) << UnitName(*u);
    last_per_argument = per_argument;
  }
  EXPECT_EQ(given, std::set<Unit>(all.begin(), all.end()));

  UnitSource fine = UnitSource::WholeDomain(8);
  std::uint64_t expected = 0;
  for (Function fn : kFunctions) {
    for (const Binade& b : Domain(fn)) {
      expected += SlicesOf(b, 8);
    }
  }
  EXPECT_EQ(fine.Size(), expected);
  const std::optional<Unit> first = fine.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(FindBinade(first->fn, first->sign, first->exponent)->method, Method::kRotation);
}

}  // namespace
