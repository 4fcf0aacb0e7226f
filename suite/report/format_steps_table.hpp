// The --steps report as a table in columns, for a terminal.
#pragma once

#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatStepsTable(const StepsReport& report);

}  // namespace kluven::suite
