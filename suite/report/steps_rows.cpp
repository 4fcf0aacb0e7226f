/*
 * Builds the summary table, with a row per arithmetic, and the detail table, with a row per step,
 * as text cells under a header row. Each row needs as many cells as its header row and as many as
 * the alignment string beside the declaration has letters, ten in both tables, so a new column
 * must be added in all of these places.
 */
#include "suite/report/steps_rows.hpp"

#include "suite/base/number_text.hpp"

namespace kluven::suite {
namespace {

// Three decimals below 1000, four significant digits from there on: 0.5 gives 0.500 and 123456
// gives 1.235e+05, which keeps the column narrow.
std::string Ulps(double x) { return Printed(x < 1000 ? "%.3f" : "%.4g", x); }

}  // namespace

Rows SummaryRows(const StepsReport& report) {
  Rows rows = {{"arithmetic", "bits", "A - (N+1)", "largest error", "ulp", "largest part", "alone", "replayed",
                "interaction", "replayed"}};
  for (const ArithmeticSteps& r : report.results) {
    // Two separate rankings: the step that is least accurate locally need not be the one that adds
    // most to the final error.
    const StepFigures& local = LargestLocalError(r);
    const StepFigures& part = LargestShare(r);
    rows.push_back({r.name, std::to_string(r.precisionBits), Printed("%.3e", r.error), StepName(local.step),
                    Ulps(local.maxUlp), StepName(part.step), PercentText(part.share, 1),
                    PercentText(part.shareReplayed, 1), PercentText(r.interactionShare, 1),
                    PercentText(r.interactionReplayedShare, 1)});
  }
  return rows;
}

Rows StepRows(const ArithmeticSteps& r) {
  Rows rows = {{"step", "max ulp", "mean ulp", "correctly rounded", "alone A - (N+1)", "share", "replayed", "share",
                "worst at", "worst input"}};
  for (const StepFigures& f : r.steps) {
    rows.push_back({StepName(f.step), Ulps(f.maxUlp), Ulps(f.meanUlp), PercentText(f.correctlyRounded, 2),
                    Printed("%.3e", f.errorAlone), PercentText(f.share, 1), Printed("%.3e", f.errorReplayed),
                    PercentText(f.shareReplayed, 1), std::to_string(f.worstIteration), f.worstInput});
  }
  // The interaction belongs to no single step, so its local error and worst case cells are left
  // empty, but they must be there to keep the row at ten cells.
  rows.push_back({"interaction", "", "", "", Printed("%.3e", r.interaction), PercentText(r.interactionShare, 1),
                  Printed("%.3e", r.interactionReplayed), PercentText(r.interactionReplayedShare, 1), "", ""});
  return rows;
}

std::string ArithmeticHeading(const ArithmeticSteps& r) {
  std::string text = r.name + ": " + std::to_string(r.precisionBits) + " bits, reference ";
  text += std::to_string(r.referenceBits) + " bits, A - (N+1) = " + Printed("%.6e", r.error);
  return text;
}

}  // namespace kluven::suite
