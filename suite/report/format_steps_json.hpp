// The --steps report as JSON.
#pragma once

#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatStepsJson(const StepsReport& report);

}  // namespace kluven::suite
