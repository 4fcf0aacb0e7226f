// A function with a few deliberately wrong results: every wrong argument is
// reported with what it gave and what it should have, and nothing else; the
// same for the settled ranges' edges. A sample of the project finds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "verify/check/check_unit.hpp"
#include "verify/domain/kernel_units.hpp"
#include "verify/report/report.hpp"
#include "verify/check/sample.hpp"
#include "verify/check/settled.hpp"

namespace {

using namespace kluven::verify;

// The function under test: the project's, one 40-bit step off at the
// arguments listed.
Function g_function = Function::kLn;
std::vector<double> g_wrong;

double NextUp(double v) { return v == 0 ? 0x1p-128 : v + std::ldexp(1.0, std::ilogb(v) - 39); }

double Faulty(double x) {
  const double right = ProjectFunction(g_function)(x);
  return std::find(g_wrong.begin(), g_wrong.end(), x) != g_wrong.end() ? NextUp(right) : right;
}

struct FaultCase {
  const char* name;
  Unit unit;
  std::vector<std::uint64_t> wrongM;  // offsets in the unit
};

TEST(CheckUnit, ReportsEveryInjectedWrongResultAndNothingElse) {
  constexpr int kSliceBits = 12;
  // Units with arguments that MPFR decides (about 1, a tiny sin of a huge
  // argument) and ones the polynomial or the rotation decides; wrong results
  // at the first, a middle and the last. sin(2^10 (1 + 484148200221 2^-39))
  // is 2^-40.7: offset 797 of slice 118200244.
  const FaultCase cases[] = {
      {"ln about 1", {Function::kLn, 1, 0, 0}, {0, 1, 2000, 4095}},
      {"exp of negative arguments", {Function::kExp, -1, 2, 1000}, {0, 77, 4095}},
      {"arctan", {Function::kArctan, 1, 3, 12}, {5, 4000}},
      {"sin, polynomial", {Function::kSin, 1, 0, 9}, {0, 4095}},
      {"cos of huge arguments, rotation", {Function::kCos, 1, 100, 3}, {17, 1234}},
      {"sin near a multiple of pi, rotation and MPFR", {Function::kSin, 1, 10, 118200244}, {0, 796, 797, 4095}},
      {"no fault", {Function::kSin, 1, -5, 0}, {}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_function = c.unit.fn;
    g_wrong.clear();
    const std::uint64_t m0 = c.unit.slice << kSliceBits;
    std::vector<Mismatch> expected;
    for (std::uint64_t m : c.wrongM) {
      const double x = Argument(c.unit.sign, c.unit.exponent, m0 + m);
      g_wrong.push_back(x);
      const double right = ProjectFunction(c.unit.fn)(x);
      expected.push_back({x, NextUp(right), right});
    }
    const UnitResult result = CheckUnit(c.unit, {kSliceBits, -30, &Faulty});
    EXPECT_EQ(result.checked, 4096U);
    EXPECT_EQ(result.mismatches, expected);
    EXPECT_FALSE(result.hardest.empty());
  }
}

struct KnownHardCase {
  Function fn;
  double argument;
  double log2Distance;
};

// Arguments within 2^-39 ulp of a rounding boundary, from the worst-case
// search's tables: the stepped reference cannot decide them, so the unit
// that holds one must have sent it to MPFR and list it among its hard cases.
TEST(CheckUnit, AUnitHoldingAKnownHardCaseListsIt) {
  constexpr int kSliceBits = 12;
  const KnownHardCase cases[] = {
      {Function::kLn, 0x1.689cc54764p+2, -42.57},      {Function::kExp, 0x1.4b0ef19fb8p+1, -43.04},
      {Function::kExp, -0x1.6ee368a0eap+5, -40.99},    {Function::kArctan, 0x1.7da83cfecp+5, -43.74},
      {Function::kSin, 0x1.bf13e99e54p-1, -40.92},     {Function::kCos, 0x1.d8f55ef614p-1, -40.38},
  };
  for (const KnownHardCase& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::optional<Unit> unit = UnitOf(c.fn, c.argument, kSliceBits);
    ASSERT_TRUE(unit);
    const UnitResult result = CheckUnit(*unit, {kSliceBits, -30, {}});
    const auto found = std::find_if(result.hardest.begin(), result.hardest.end(),
                                    [&](const HardCase& h) { return h.argument == c.argument; });
    ASSERT_NE(found, result.hardest.end());
    EXPECT_NEAR(found->log2Distance, c.log2Distance, 0.01);
    EXPECT_TRUE(result.mismatches.empty());
  }
}

double WrongEverywhere(double x) { return NextUp(ProjectFunction(g_function)(x)); }

// A port wrong at every argument: every mismatch counted, the first few
// kept, and those at hard cases kept beyond them; the report says how many
// it does not list.
TEST(CheckUnit, KeepsTheFirstMismatchesAndThoseAtHardCasesAndCountsAll) {
  constexpr int kSliceBits = 12;
  g_function = Function::kExp;
  const double hard = 0x1.4b0ef19fb8p+1;  // d = 2^-43.04
  const Unit unit = *UnitOf(Function::kExp, hard, kSliceBits);
  CheckSettings settings{kSliceBits, -30, &WrongEverywhere};
  settings.mismatchesKept = 3;
  const UnitResult result = CheckUnit(unit, settings);
  EXPECT_EQ(result.mismatchCount, 4096U);
  ASSERT_EQ(result.mismatches.size(), 4U);
  const std::uint64_t m0 = unit.slice << kSliceBits;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(result.mismatches[i].argument, Argument(1, 1, m0 + i));
  }
  EXPECT_EQ(result.mismatches[3].argument, hard);

  Report report;
  report.hasUnits = true;
  report.withTimes = false;
  report.mismatchesKept = 3;
  report.rows = Coverage({result});
  EXPECT_EQ(MismatchCount(report), 4096U);
  const std::string table = TableText(report);
  EXPECT_NE(table.find("4092 more mismatches not listed: a unit keeps its first 3 (and those at hard cases)\n"),
            std::string::npos) << table;
  EXPECT_NE(JsonText(report).find("\"mismatches_kept_per_unit\": 3"), std::string::npos);
}

TEST(CheckUnit, ProjectFunctionsPassAUnitOfEach) {
  for (Function fn : kFunctions) {
    const Binade& b = Domain(fn).front();
    const UnitResult result = CheckUnit({fn, b.sign, b.exponent, 0}, {10, -30, {}});
    EXPECT_EQ(result.checked, 1024U) << FunctionName(fn);
    EXPECT_TRUE(result.mismatches.empty()) << FunctionName(fn);
  }
}

TEST(SettledRanges, HoldForTheProjectAndCatchAWrongEdge) {
  for (const SettledCheck& c : CheckSettledRanges()) {
    EXPECT_TRUE(c.failures.empty()) << FunctionName(c.range->fn) << " " << c.range->range;
  }
  g_function = Function::kExp;
  g_wrong = {0x1.fffffffffep-42};
  for (const SettledCheck& c : CheckSettledRanges(&Faulty)) {
    if (c.range->fn == Function::kExp && c.range->range == "|x| < 2^-41") {
      ASSERT_EQ(c.failures.size(), 1U);
      EXPECT_EQ(c.failures[0], (Mismatch{0x1.fffffffffep-42, NextUp(1.0), 1.0}));
    }
  }
}

// Wrong for both signs of a binade's edge: the negative one is reported
// with the project's result as got and the correct one as want.
TEST(SettledRanges, ANegativeEdgeWrongForBothSignsWantsTheCorrectResult) {
  for (Function fn : {Function::kSin, Function::kArctan, Function::kCos}) {
    SCOPED_TRACE(FunctionName(fn));
    g_function = fn;
    const double edge = Argument(1, Domain(fn).front().exponent, 0);
    g_wrong = {edge, -edge};
    for (const SettledCheck& c : CheckSettledRanges(&Faulty)) {
      if (c.range->fn == fn && c.range->range == "x < 0") {
        ASSERT_EQ(c.failures.size(), 1U);
        const double right = ProjectFunction(fn)(-edge);
        EXPECT_EQ(c.failures[0], (Mismatch{-edge, NextUp(right), right}));
      }
    }
  }
}

TEST(Sample, FindsNoMismatchInTheProject) {
  for (const SampleResult& s : RunSample(2000, 7, 2)) {
    EXPECT_EQ(s.checked, 2000U);
    EXPECT_TRUE(s.mismatches.empty()) << FunctionName(s.fn);
  }
}

}  // namespace
