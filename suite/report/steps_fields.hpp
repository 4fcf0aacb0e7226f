// The --steps report's one list of fields, which its JSON and CSV write.
#pragma once

#include "suite/report/fields.hpp"
#include "suite/steps/steps_report.hpp"

#include <vector>

namespace kluven::suite {

// arithmetic, precision_bits, reference_bits, error and the interactions.
std::vector<Field> ArithmeticStepsFields(const ArithmeticSteps& result);
// step, its local errors, its worst case, its error alone and replayed.
std::vector<Field> StepFields(const StepFigures& figures);
// iterations.
std::vector<Field> StepsRunFields(const StepsReport& report);

}  // namespace kluven::suite
