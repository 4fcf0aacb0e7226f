#pragma once

#include "suite/base/clock.hpp"
#include "suite/base/run_plans.hpp"
#include "suite/measure/suite_report.hpp"
#include "suite/measure/thread_usage.hpp"

namespace kluven::suite {

// Runs every arithmetic of `plan` in interleaved rounds on `clock` and
// gathers the report with its statistics and warnings; with trajectories
// asked for, also each arithmetic's error after every iteration. The progress line is
// drawn when `progressWanted`, once the run has lasted ProgressDelay().
// Each sample's CPU time and contention are read from `usage` when given.
SuiteReport RunSuite(const TimingPlan& plan, bool progressWanted, SuiteClock& clock, ThreadUsageClock* usage = nullptr);

// Each arithmetic's error after every iteration, for the plot of a report
// whose samples were measured elsewhere (in child processes).
void AddErrorTrajectories(const TimingPlan& plan, SuiteReport& report);

}  // namespace kluven::suite
