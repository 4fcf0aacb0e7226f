#pragma once

#include "suite/base/clock.hpp"
#include "suite/options.hpp"
#include "suite/report/report.hpp"

namespace kluven::suite {

// Runs every arithmetic of `options` in interleaved rounds on `clock` and
// gathers the report with its statistics and warnings; with a plot wanted,
// also each arithmetic's error after every iteration. The progress line is
// drawn when `progressWanted`, once the run has lasted ProgressDelay().
SuiteReport RunSuite(const SuiteOptions& options, bool progressWanted, SuiteClock& clock);

// The whole program: options, run, report; returns the exit status.
int SuiteMain(int argc, char** argv);

}  // namespace kluven::suite
