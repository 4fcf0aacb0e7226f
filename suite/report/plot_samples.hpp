// The plot's second panel: each arithmetic's samples (time per pass) as
// points on one logarithmic time axis, with its median's 95 % interval as a
// bar and the median as a stroke, so that a spread is seen at a glance.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <cstddef>
#include <string>

namespace kluven::suite {

struct PanelFrame {
  double top;    // where the panel starts
  double left;   // the axis' ends
  double right;
};

double SamplesPanelHeight(std::size_t arithmetics);
std::string SamplesPanel(const SuiteReport& report, const PanelFrame& frame);

}  // namespace kluven::suite
