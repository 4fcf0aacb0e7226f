#pragma once

#include "suite/base/clock.hpp"
#include "suite/base/run_plans.hpp"
#include "suite/measure/suite_report.hpp"

namespace kluven::suite {

// Runs every arithmetic of `plan` in interleaved rounds on `clock` and
// gathers the report with its statistics and warnings; with trajectories
// asked for, also each arithmetic's error after every iteration. The progress line is
// drawn when `progressWanted`, once the run has lasted ProgressDelay().
SuiteReport RunSuite(const TimingPlan& plan, bool progressWanted, SuiteClock& clock);

}  // namespace kluven::suite
