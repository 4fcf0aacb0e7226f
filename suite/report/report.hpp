// The words of the report's figures shared by its formats.
#pragma once

#include "suite/measure/suite_report.hpp"

namespace kluven::suite {

const char* VerdictText(Verdict verdict);  // "faster", "slower", "no significant change"

}  // namespace kluven::suite
