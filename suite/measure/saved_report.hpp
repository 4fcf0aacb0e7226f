// A report written by --format json read back: for --compare's baseline,
// and for the processes a run is made of (processes.hpp).
#pragma once

#include "suite/measure/suite_report.hpp"

#include <string>

namespace kluven::suite {

// Fills `report` from `json` (schema_version kSchemaVersion): the settings,
// host and every result with its samples; the statistics are formed again
// (FinishResults). False with `problem` when the text is not such a report,
// or this build has no JSON reader.
bool ReadReport(const std::string& json, SuiteReport& report, std::string& problem);

// Each result's statistics, figure per iteration and ratio to double, from
// its samples.
void FinishResults(SuiteReport& report);

// The build in words: "kluven_suite 1.2.3, Release, gcc 12.2.0, flags -O2".
std::string BuildText(const SuiteReport& report);

}  // namespace kluven::suite
