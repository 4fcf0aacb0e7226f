/*
 * Lays the steps report out as flat lists of fields for the run, for one arithmetic and for one of
 * its steps. Each function copies figures that are already computed, in a fixed order and without
 * a group, so a list has the same names and length whatever the input.
 */
#include "suite/report/steps_fields.hpp"

namespace kluven::suite {

std::vector<Field> ArithmeticStepsFields(const ArithmeticSteps& r) {
  return {TextField("arithmetic", r.name),
          IntegerField("precision_bits", r.precisionBits),
          IntegerField("reference_bits", r.referenceBits),
          NumberField("error", r.error),
          NumberField("interaction", r.interaction),
          NumberField("interaction_share", r.interactionShare),
          NumberField("interaction_replayed", r.interactionReplayed),
          NumberField("interaction_replayed_share", r.interactionReplayedShare)};
}

// The worst input goes through TextField, so it is written as the text the report holds, with no
// conversion to a double on the way.
std::vector<Field> StepFields(const StepFigures& f) {
  return {TextField("step", StepName(f.step)),
          NumberField("max_ulp", f.maxUlp),
          NumberField("mean_ulp", f.meanUlp),
          NumberField("correctly_rounded", f.correctlyRounded),
          IntegerField("worst_iteration", f.worstIteration),
          TextField("worst_input", f.worstInput),
          NumberField("worst_ulp", f.worstUlp),
          NumberField("error_alone", f.errorAlone),
          NumberField("share", f.share),
          NumberField("error_replayed", f.errorReplayed),
          NumberField("share_replayed", f.shareReplayed)};
}

std::vector<Field> StepsRunFields(const StepsReport& report) { return {IntegerField("iterations", report.iterations)}; }

}  // namespace kluven::suite
