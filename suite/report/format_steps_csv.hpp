// The --steps report as CSV, a row per arithmetic and step.
#pragma once

#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatStepsCsv(const StepsReport& report);

}  // namespace kluven::suite
