// The timing report's one list of fields, which its JSON and CSV write.
#pragma once

#include "suite/measure/suite_report.hpp"
#include "suite/report/fields.hpp"

#include <vector>

namespace kluven::suite {

std::vector<Field> ProgramFields(const SuiteReport& report);  // schema_version, program, version
std::vector<Field> RunFields(const SuiteReport& report);      // the group "run"
std::vector<Field> ResultFields(const ArithmeticResult& result);

}  // namespace kluven::suite
