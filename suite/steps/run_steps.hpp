// The --steps mode: each arithmetic of the list measured step by step,
// gathered into a report.
#pragma once

#include "suite/base/run_plans.hpp"
#include "suite/steps/steps_report.hpp"

namespace kluven::suite {

// Every arithmetic of `plan`, with a progress line when `progressWanted`.
StepsReport RunSteps(const StepsPlan& plan, bool progressWanted);

}  // namespace kluven::suite
