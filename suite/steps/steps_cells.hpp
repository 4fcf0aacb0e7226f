// The --steps figures as text for people, shared by the table and Markdown:
// rows of cells, the first row the column names.
#pragma once

#include "suite/steps/steps_report.hpp"

#include <string>
#include <vector>

namespace kluven::suite {

using Cells = std::vector<std::string>;

// One row per arithmetic: its error, the step with the largest local error,
// the step with the largest part of the final error alone and its shares
// (alone and replayed), the interactions.
std::vector<Cells> SummaryRows(const StepsReport& report);
inline constexpr const char* kSummaryAlignment = "lrrlrlrrrr";

// One row per step, then the interaction.
std::vector<Cells> StepRows(const ArithmeticSteps& result);
inline constexpr const char* kStepAlignment = "lrrrrrrrrl";

// "double: 53 bits, reference 136 bits, A - (N+1) = 1.582066e-09"
std::string ArithmeticHeading(const ArithmeticSteps& result);

}  // namespace kluven::suite
