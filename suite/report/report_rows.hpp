// The report as rows of text cells for the formats people read (the table
// and Markdown), which differ only in how they lay the cells out.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {

using Rows = std::vector<std::vector<std::string>>;  // the first row is the header

// The run in one sentence: "2500 iterations from 1, 15 rounds ...".
std::string RunSummary(const SuiteReport& report);
// The host and timing lines: {"processor", "AMD EPYC (x86_64)"}, ...
std::vector<std::pair<std::string, std::string>> HostLines(const SuiteReport& report);
Rows AccuracyRows(const SuiteReport& report);
// Times in the report's unit; the counters' columns only when counted.
Rows TimeRows(const SuiteReport& report);
// Empty when nothing was compared.
Rows ComparisonRows(const SuiteReport& report);

}  // namespace kluven::suite
