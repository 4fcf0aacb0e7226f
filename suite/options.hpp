// The command line of kluven_suite.
#pragma once

#include "suite/base/suite_options.hpp"

#include <optional>
#include <string>

namespace kluven::suite {

struct ParsedOptions {
  std::optional<SuiteOptions> options;
  std::string problem;  // when there are no options: what is wrong, one line
};

ParsedOptions ParseOptions(int argc, char** argv);

std::string UsageLine();
std::string HelpText();

}  // namespace kluven::suite
