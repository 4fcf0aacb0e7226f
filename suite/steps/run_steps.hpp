// The --steps mode: each arithmetic of the list measured step by step,
// gathered into a report.
#pragma once

#include "suite/base/suite_options.hpp"
#include "suite/steps/steps_report.hpp"

namespace kluven::suite {

// Every arithmetic of `options`, with a progress line when `progressWanted`.
StepsReport RunSteps(const SuiteOptions& options, bool progressWanted);

}  // namespace kluven::suite
