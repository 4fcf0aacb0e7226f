// The timing report as rows of text for the formats people read (the table
// and Markdown), which differ only in how they lay the cells out.
#pragma once

#include "suite/base/text_columns.hpp"
#include "suite/measure/suite_report.hpp"
#include "suite/report/host_fields.hpp"

#include <string>

namespace kluven::suite {

// The run in one sentence: "2500 iterations from 1, 15 rounds ...".
std::string RunSummary(const SuiteReport& report);
// The host's lines, then the timing and counters lines.
LabelledLines HostAndTimingLines(const SuiteReport& report);
Rows AccuracyRows(const SuiteReport& report);
// Times in the report's unit; the counters' columns only when counted.
Rows TimeRows(const SuiteReport& report);
// Empty when nothing was compared.
Rows ComparisonRows(const SuiteReport& report);

// What the comparison is with: the baseline, its build and this one's.
std::string ComparedWith(const SuiteReport& report);

}  // namespace kluven::suite
