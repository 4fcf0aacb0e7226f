// A family of arithmetics by name, with both of its sides: the timed kernel
// and the adapter the step analysis measures it through. The suite's one
// table of names (arithmetic.cpp) is made of these.
#pragma once

#include "suite/arithmetics/arithmetic.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace kluven::suite {

struct ArithmeticFamily {
  // The whole name ("double"), or the prefix before ':' of a name that takes
  // a parameter ("mpfr" of "mpfr:BITS").
  std::string_view name;
  // How --help names it: the name, or its form ("mpfr:BITS (BITS 2..1024)").
  std::string helpName;
  bool takesParameter = false;
  bool inBuild = true;
  // In the default list (with `defaultParameter` when it takes one).
  bool inDefaultList = true;
  std::string_view defaultParameter;
  // The problem with a parameter; empty when it is good. Only when the
  // family takes one.
  std::string (*checkParameter)(const std::string& parameter) = nullptr;
  // The arithmetic of a checked parameter ("" without one).
  std::unique_ptr<Arithmetic> (*make)(const std::string& parameter) = nullptr;
  // Its step side, or nothing with `note` saying why it has none.
  std::shared_ptr<const StepsSide> (*stepsSide)(const std::string& parameter, std::string& note) = nullptr;
  // The rows' name of a checked parameter; nullptr: the name as given.
  std::string (*rowName)(const std::string& parameter) = nullptr;
};

// A family of one name, without a parameter; in the default list.
inline ArithmeticFamily NamedFamily(std::string_view name, bool inBuild = true) {
  ArithmeticFamily family;
  family.name = name;
  family.helpName = std::string(name);
  family.inBuild = inBuild;
  return family;
}

ArithmeticFamily FloatFamily();
ArithmeticFamily DoubleFamily();
ArithmeticFamily ExtendedFamily();
ArithmeticFamily Binary128Family();
ArithmeticFamily Real48Family();
ArithmeticFamily MpfrFamily();
ArithmeticFamily PluginFamily();

// The step side of a build without MPFR: none.
std::shared_ptr<const StepsSide> NoStepsSide(const std::string& parameter, std::string& note);

}  // namespace kluven::suite
