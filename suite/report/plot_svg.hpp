#pragma once

#include "suite/measure/suite_report.hpp"

#include <string>

namespace kluven::suite {

// An SVG picture of each error trajectory against the iteration, log scale,
// and below it each arithmetic's samples with their median's interval on one
// time axis; a trajectory has kPlotColumns columns at most.
std::string PlotSvg(const SuiteReport& report);

}  // namespace kluven::suite
