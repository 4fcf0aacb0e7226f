// Noise named: the conditions under which a figure of the report should
// not be trusted as it stands, each with what to do about it. Decided
// once, from the report (warnings.hpp); each format renders them (the
// table and Markdown on standard error or in the text, JSON as a list, CSV
// not at all). A warning never changes the exit status.
#pragma once

#include <string>

namespace kluven::suite {

enum class WarningKind {
  WideInterval,      // a 95 % interval wider than 2 % of its figure either side
  Outliers,          // samples beyond Tukey's fences that move the median or are many
  ShortSamples,      // samples too short for the clock's resolution, or shorter than the minimum asked
  Contended,         // samples that shared their processor with another thread
  Trend,             // a run's samples drifted from its start to its end
  OneProcess,        // a comparison with a side of one process: drift between processes unmeasured
  OtherBaseline,     // a baseline from another host, build or list of arithmetics
  FewSamples,        // too few rounds for a 95 % interval
  LoadedMachine,     // load average at or above the online processors
  FrequencyScaling,  // a governor other than performance
  NotPinned,         // the process may move between processors
  ClockBackwards,    // the host clock stepped back, or never advanced
};

struct Warning {
  WarningKind kind;
  std::string figure;  // what was seen, with the arithmetic it is about
  std::string advice;  // what to do
};

}  // namespace kluven::suite
