// The report in Google Benchmark's JSON.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatGbenchJson(const SuiteReport& report);

}  // namespace kluven::suite
