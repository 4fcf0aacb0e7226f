// The ledger's cases for the worst-case tables: one coverage line per run of
// consecutive units, and only the cases below the threshold.
#include <gtest/gtest.h>

#include "verify/report/cases_file.hpp"

namespace {

using namespace kluven::verify;

UnitResult Result(Unit unit, std::vector<HardCase> hardest) {
  UnitResult r;
  // 256 arguments are one whole slice at the 8 slice bits the test passes to CasesText.
  r.unit = unit;
  r.checked = 256;
  r.hardest = std::move(hardest);
  return r;
}

TEST(CasesText, OneCoverageLinePerRunAndTheCasesBelowTheThreshold) {
  // Slices 0 and 1 join into m [0, 512). Slice 2 is absent, so slice 3 starts a new run at 3 * 256
  // = 768, and exp gets its own line. Of the two ln cases, -31.62 is below the threshold of -30
  // and -12.5 is not, so one case is counted and listed.
  const std::vector<UnitResult> results = {
      Result({Function::kLn, 1, 0, 0}, {{0x1.0000000028p+0, -31.62, 0x1.3fffffffe8p-35}}),
      Result({Function::kLn, 1, 0, 1}, {{0x1.000000013p+0, -12.5, 0x1.2fffffffap-32}}),
      Result({Function::kLn, 1, 0, 3}, {}),
      Result({Function::kExp, -1, -3, 0}, {}),
  };
  EXPECT_EQ(CasesText(results, 8, -30),
            "# covered by kluven_verify ln sign 1 exponent 0 m [0, 512) = [0x1p+0, 0x1.00000003fep+0], 512 "
            "arguments, threshold 2^-30, 1 cases\n"
            "# covered by kluven_verify ln sign 1 exponent 0 m [768, 1024) = [0x1.00000006p+0, 0x1.00000007fep+0], "
            "256 arguments, threshold 2^-30, 0 cases\n"
            "# covered by kluven_verify exp sign -1 exponent -3 m [0, 256) = [-0x1p-3, -0x1.00000001fep-3], 256 "
            "arguments, threshold 2^-30, 0 cases\n"
            "ln 81 14 00 00 00 00 0x1.0000000028p+0 -31.62 5E F4 FF FF FF 1F\n");
}

}  // namespace
