// Unit lists as a user writes them, and the unit an argument falls in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "verify/domain/kernel_units.hpp"

namespace {

using namespace kluven::verify;

struct ListCase {
  const char* text;
  std::vector<std::string> units;
};

// The names are compared in order, so a range must expand with the slice varying fastest: -3:0,
// -3:1, then -2:0, -2:1.
TEST(ParseUnits, ExpandsRangesOfExponentsAndSlices) {
  const ListCase cases[] = {
      {"ln:+:0:1", {"ln:+:0:1"}},
      {"exp:-:-3..-2:0-1", {"exp:-:-3:0", "exp:-:-3:1", "exp:-:-2:0", "exp:-:-2:1"}},
      {"exp:+:6:*", {"exp:+:6:0"}},  // 89 is in the first half of the binade
      {"cos:+:-21:1,sin:+:126:1", {"cos:+:-21:1", "sin:+:126:1"}},
  };
  for (const ListCase& c : cases) {
    std::string error;
    std::vector<std::string> names;
    for (const Unit& u : ParseUnits(c.text, 38, error)) {
      names.push_back(UnitName(u));
    }
    EXPECT_EQ(error, "") << c.text;
    EXPECT_EQ(names, c.units) << c.text;
  }
}

struct UnitOfCase {
  const char* why;
  Function fn;
  double x;
  std::string unit;  // empty: none
};

// With 38 slice bits a binade has two slices, so the slice tells which half the argument is in.
// 3.0 is 1.5 * 2^1, exactly halfway, which gives exponent 1 and slice 1; -0.75 is -1.5 * 2^-1,
// which gives sign -, exponent -1 and slice 1.
TEST(UnitOf, FindsTheSliceOrNoneInSettledRanges) {
  const UnitOfCase cases[] = {
      {"the binade's first argument", Function::kLn, 1.0, "ln:+:0:0"},
      {"halfway through a binade", Function::kLn, 3.0, "ln:+:1:1"},
      {"a negative argument", Function::kExp, -0.75, "exp:-:-1:1"},
      {"the last argument of a binade", Function::kArctan, 0x1.fffffffffep39, "arctan:+:39:1"},
      {"exp of a tiny argument is settled", Function::kExp, 0x1p-50, ""},
      {"exp above 89 is settled", Function::kExp, 100.0, ""},
      {"sin of a negative argument is settled", Function::kSin, -1.0, ""},
  };
  for (const UnitOfCase& c : cases) {
    const std::optional<Unit> unit = UnitOf(c.fn, c.x, 38);
    // No unit compares as the empty name, so a settled argument that does get a unit fails here
    // and shows which.
    EXPECT_EQ(unit ? UnitName(*unit) : "", c.unit) << c.why;
  }
}

}  // namespace
