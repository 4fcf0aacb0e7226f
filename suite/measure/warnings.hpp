// The warnings decided from a report's figures and host, and their words.
#pragma once

#include "suite/measure/suite_report.hpp"
#include "suite/measure/warning.hpp"

#include <string>
#include <vector>

namespace kluven::suite {

// The kind as a word for machine-readable reports: "wide_interval", ...
const char* KindName(WarningKind kind);

// "warning: FIGURE; ADVICE" lines, one per warning.
std::string WarningLines(const std::vector<Warning>& warnings);

// The warnings of a report, decided from its figures and its host.
std::vector<Warning> DecideWarnings(const SuiteReport& report);

}  // namespace kluven::suite
