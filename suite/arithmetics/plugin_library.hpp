// A plugin arithmetic's shared library (suite/plugin/include/kluven/
// arithmetic_plugin.h), loaded from exactly its path and checked whole
// before any run.
#pragma once

#include "kluven/arithmetic_plugin.h"

#include <string>

namespace kluven::suite {

struct PluginLibrary {
  std::string path;
  std::string name;  // its rows'
  int precisionBits = 0;
  // Exactly one of the two tables.
  const kluven_arithmetic* values = nullptr;
  const kluven_double_maths* doubleMaths = nullptr;
};

// The plugin at `path`, loaded and checked on the first call (and never
// unloaded), or nothing with `problem` in one line.
const PluginLibrary* LoadPlugin(const std::string& path, std::string& problem);

}  // namespace kluven::suite
