// The report as a table in columns, for a terminal.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatTable(const SuiteReport& report);

}  // namespace kluven::suite
