// The --steps report as Markdown.
#pragma once

#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatStepsMarkdown(const StepsReport& report);

}  // namespace kluven::suite
