// The --steps report in CSV: a header row, then one row per arithmetic and
// step, the arithmetic's figures, the run and the host repeated on each, so
// that rows of several runs can be joined. The field names are the JSON's.
#include "suite/report/format_steps_csv.hpp"

#include "suite/arithmetics/exact_number.hpp"
#include "suite/report/text/csv_text.hpp"
#include "suite/steps/steps_report.hpp"

#include <cmath>
#include <string>

namespace kluven::suite {
namespace {

// Empty where a figure is undefined (a share of an error of 0).
std::string Figure(double x) { return std::isnan(x) ? "" : ExactNumber(x); }

}  // namespace

std::string FormatStepsCsv(const StepsReport& report) {
  std::string text = csv::Line({"arithmetic", "precision_bits", "reference_bits", "error", "interaction",
                                "interaction_share", "interaction_replayed", "interaction_replayed_share", "step",
                                "max_ulp", "mean_ulp", "correctly_rounded", "worst_iteration", "worst_input",
                                "worst_ulp", "error_alone", "share", "error_replayed", "share_replayed",
                                "iterations", "processor", "compiler", "build_type", "build_flags", "c_library",
                                "date_utc"});
  const HostInfo& h = report.host;
  for (const ArithmeticSteps& r : report.results) {
    for (const StepFigures& f : r.steps) {
      text += csv::Line({r.name, std::to_string(r.precisionBits), std::to_string(r.referenceBits),
                         ExactNumber(r.error), ExactNumber(r.interaction), Figure(r.interactionShare),
                         ExactNumber(r.interactionReplayed), Figure(r.interactionReplayedShare), StepName(f.step),
                         ExactNumber(f.maxUlp), ExactNumber(f.meanUlp), ExactNumber(f.correctlyRounded),
                         std::to_string(f.worstIteration), f.worstInput, ExactNumber(f.worstUlp),
                         ExactNumber(f.errorAlone), Figure(f.share), ExactNumber(f.errorReplayed),
                         Figure(f.shareReplayed),
                         std::to_string(report.iterations), h.processor, h.compiler, h.buildType, h.buildFlags,
                         h.cLibrary, h.dateUtc});
    }
  }
  return text;
}

}  // namespace kluven::suite
