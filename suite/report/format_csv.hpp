// The report as CSV, a row per arithmetic.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatCsv(const SuiteReport& report);

}  // namespace kluven::suite
