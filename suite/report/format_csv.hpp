// The report as CSV, a row per arithmetic.
#pragma once

#include "suite/measure/suite_report.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatCsv(const SuiteReport& report);
std::string FormatCsv(const StepsReport& report);

}  // namespace kluven::suite
