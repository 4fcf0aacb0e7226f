// The report as JSON, the form --compare reads back.
#pragma once

#include "suite/measure/suite_report.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatJson(const SuiteReport& report);
std::string FormatJson(const StepsReport& report);

}  // namespace kluven::suite
