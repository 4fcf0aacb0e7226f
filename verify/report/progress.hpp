// A run's progress as it goes: a line for a terminal, and one JSON object
// (a line of --progress-json, the contents of --status) for a job script.
#pragma once

#include <string>

#include "verify/run/driver.hpp"

namespace kluven::verify {

// "units 12 of 40, 3.1e+09 arguments/s, 4 min left", no newline.
std::string ProgressLine(const Progress& progress);

// One line of JSON; `state` is "running", "stopping" or how the run ended.
std::string ProgressJson(const Progress& progress, const std::string& state);

}  // namespace kluven::verify
