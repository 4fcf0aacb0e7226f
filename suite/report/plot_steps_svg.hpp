#pragma once

#include "suite/steps/steps_report.hpp"

#include <string>

namespace kluven::suite {

// Per arithmetic, each step's largest error (log scale) and its share of
// the final error.
std::string PlotStepsSvg(const StepsReport& report);

}  // namespace kluven::suite
