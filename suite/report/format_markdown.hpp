// The report as Markdown.
#pragma once

#include "suite/measure/suite_report.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

std::string FormatMarkdown(const SuiteReport& report);
std::string FormatMarkdown(const StepsReport& report);

}  // namespace kluven::suite
