#pragma once

#include "suite/base/clock.hpp"
#include "suite/base/suite_options.hpp"
#include "suite/measure/suite_report.hpp"

namespace kluven::suite {

// Runs every arithmetic of `options` in interleaved rounds on `clock` and
// gathers the report with its statistics and warnings; with a plot wanted,
// also each arithmetic's error after every iteration. The progress line is
// drawn when `progressWanted`, once the run has lasted ProgressDelay().
SuiteReport RunSuite(const SuiteOptions& options, bool progressWanted, SuiteClock& clock);

}  // namespace kluven::suite
