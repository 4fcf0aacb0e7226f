/*
 * Supplies the wording and the selections that reports of step errors need: fixed step names, note
 * lines, percentages, and the step that stands out. Both selections run through one scan and
 * differ only in the key they compare.
 */
#include "suite/steps/steps_report.hpp"

#include "suite/base/number_text.hpp"

#include <cmath>
#include <cstdio>

namespace kluven::suite {

const char* StepName(Step step) {
  switch (step) {
    case Step::Square: return "square";
    case Step::Sqrt: return "sqrt";
    case Step::Ln: return "ln";
    case Step::Exp: return "exp";
    case Step::Arctan: return "arctan";
    case Step::Sin: return "sin";
    case Step::Cos: return "cos";
    case Step::Divide: return "divide";
    case Step::PlusOne: break;
  }
  return "+1";
}

std::string NoteLines(const StepsReport& report) {
  std::string lines;
  for (const StepNote& note : report.notes) {
    lines += "kluven_suite: note: " + note.arithmetic + ": " + note.text + "\n";
  }
  return lines;
}

namespace {

// Needs at least one step, as the scan starts from front(). The result refers into `result`, so it
// lasts only as long as that vector is alive and unchanged.
template <typename Key>
const StepFigures& LargestBy(const ArithmeticSteps& result, Key key) {
  const StepFigures* largest = &result.steps.front();
  for (const StepFigures& figures : result.steps) {
    if (key(figures) > key(*largest)) {
      largest = &figures;
    }
  }
  return *largest;
}

}  // namespace

const StepFigures& LargestLocalError(const ArithmeticSteps& result) {
  return LargestBy(result, [](const StepFigures& f) { return f.maxUlp; });
}

const StepFigures& LargestShare(const ArithmeticSteps& result) {
  // Ranked by errorAlone, not share: share is NaN when the final error is 0, and no comparison
  // with NaN holds. -3e-9 outranks 2e-9.
  return LargestBy(result, [](const StepFigures& f) { return std::fabs(f.errorAlone); });
}

std::string PercentText(double share, int decimals) {
  if (std::isnan(share)) {
    return "-";
  }
  double percent = share * 100 + 0.0;  // no "-0" for a share of -0
  // With one decimal this is 99.9. A share of 0.9996 gives 99.96, which would print as 100.0, so
  // it is lowered to 99.9.
  const double below100 = 100 - std::pow(10.0, -decimals);
  if (share < 1 && share > 0 && percent > below100) {
    percent = below100;
  }
  return Printed("%.*f %%", decimals, percent);
}

}  // namespace kluven::suite
