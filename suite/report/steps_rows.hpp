// The --steps figures as rows of text for the formats people read (the
// table and Markdown), which differ only in how they lay the cells out.
#pragma once

#include "suite/base/text_columns.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

// One row per arithmetic: its error, the step with the largest local error,
// the step with the largest part of the final error alone and its shares
// (alone and replayed), the interactions.
Rows SummaryRows(const StepsReport& report);
inline constexpr const char* kSummaryAlignment = "lrrlrlrrrr";

// One row per step, then the interaction.
Rows StepRows(const ArithmeticSteps& result);
inline constexpr const char* kStepAlignment = "lrrrrrrrrl";

// "double: 53 bits, reference 136 bits, A - (N+1) = 1.582066e-09"
std::string ArithmeticHeading(const ArithmeticSteps& result);

}  // namespace kluven::suite
