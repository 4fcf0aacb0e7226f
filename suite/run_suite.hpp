#pragma once

#include "suite/options.hpp"
#include "suite/report.hpp"

namespace kluven::suite {

// Runs every arithmetic of `options` and gathers the report; with a plot
// wanted, also each arithmetic's error after every iteration. The progress
// line is drawn when `progressWanted`, once the run has lasted a second
// (ProgressDelay).
SuiteReport RunSuite(const SuiteOptions& options, bool progressWanted);

// The whole program: options, run, report; returns the exit status.
int SuiteMain(int argc, char** argv);

}  // namespace kluven::suite
