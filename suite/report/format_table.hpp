// The report as a table in columns, for a terminal.
#pragma once

#include "suite/measure/suite_report.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatTable(const SuiteReport& report);
std::string FormatTable(const StepsReport& report);

}  // namespace kluven::suite
