// The ranges whose results a short argument settles, so that no unit covers
// them; each is checked at its edges against what the argument predicts and
// against the reference.
#pragma once

#include <string>
#include <vector>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

struct SettledRange {
  Function fn;
  std::string range;
  std::string argument;
  std::vector<double> edges;
  double (*predicted)(double x);
};

const std::vector<SettledRange>& SettledRanges();

struct SettledCheck {
  const SettledRange* range;
  std::vector<Mismatch> failures;  // got is the project's, want what the argument predicts
};

// `under_test` replaces the project's functions when set (the tests).
std::vector<SettledCheck> CheckSettledRanges(FunctionUnderTest under_test = {});

}  // namespace kluven::verify
