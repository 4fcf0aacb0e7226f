// The timed run as the options ask: one process in this one, several as
// children pooled, or head to head with another build; and the comparison
// with a baseline, with its warnings.
#pragma once

#include "suite/base/run_plans.hpp"
#include "suite/measure/processes.hpp"
#include "suite/measure/suite_report.hpp"

#include <string>

namespace kluven::suite {

// The processes (or, with --against, the pairs) the options ask for. A
// build without a JSON reader cannot read its children: one, unless more
// were asked for (ProcessesProblem).
int ProcessCount(const TimingPlan& timing);

// Why the options ask for processes this build cannot run; empty when none.
std::string ProcessesProblem(const TimingPlan& timing);

// Runs the suite by `timing`; `self` is this program, for its children;
// `baseline` the saved report of --compare, else null. False with
// `problem` when a child failed.
bool RunTimed(const TimingPlan& timing, const OutputPlan& output, bool progressWanted, ChildRunner& runner,
              const std::string& self, const SuiteReport* baseline, SuiteReport& report, std::string& problem);

}  // namespace kluven::suite
