// The command line of kluven_suite, the one place that reads it.
#pragma once

#include "suite/base/run_plans.hpp"

#include <optional>
#include <string>

namespace kluven::suite {

enum class Task { Time, Steps, Help, Version };

struct SuitePlan {
  Task task = Task::Time;
  TimingPlan timing;  // for Task::Time
  StepsPlan steps;    // for Task::Steps
  OutputPlan output;
};

struct ParsedOptions {
  std::optional<SuitePlan> plan;
  std::string problem;  // when there is no plan: what is wrong, one line
};

ParsedOptions ParseOptions(int argc, char** argv);

std::string UsageLine();
std::string HelpText();

}  // namespace kluven::suite
