/*
 * Turns an arithmetic's name, either a bare family name or family:parameter, into the objects and
 * texts that belong to it. Parse splits the name and finds its family in one fixed table; Checked
 * adds the parameter and build checks and words the refusal. The functions that make objects or
 * row names go through Checked, then call the function pointers of the family found. The listing
 * functions walk the same table, so its order is the order of their results.
 */
#include "suite/arithmetics/arithmetic.hpp"

#include "suite/arithmetics/arithmetic_family.hpp"
#include "suite/base/quoted.hpp"

#include <cmath>
#include <utility>

namespace kluven::suite {

// Rounds up, then adds one digit: 24 bits give 7.22, so 8 + 1 = 9; 53 bits give 15.95, so 17.
int DecimalDigitsFor(int bits) { return 1 + static_cast<int>(std::ceil(bits * std::log10(2.0))); }

Accuracy AccuracyOf(std::string finalA, double error, std::int32_t iterations, int precisionBits) {
  Accuracy accuracy;
  accuracy.finalA = std::move(finalA);
  accuracy.error = error;
  // Converted to double before the 1 is added, so the largest count cannot overflow.
  accuracy.relativeError = error / (static_cast<double>(iterations) + 1);
  // An error of zero would make the logarithm infinite, so it counts as full precision. An error
  // of 2.501 after 2500 iterations is 0.001 relative, about 9.97 bits.
  accuracy.bitsOfAgreement =
      error == 0 ? precisionBits : -std::log2(std::fabs(accuracy.relativeError));
  return accuracy;
}

namespace {

// Every family, in the order of the default list.
const std::vector<ArithmeticFamily>& Families() {
  // Built on the first call and never changed, so pointers to its elements stay valid.
  static const std::vector<ArithmeticFamily> families = {
      FloatFamily(), DoubleFamily(), ExtendedFamily(), Binary128Family(), Real48Family(), MpfrFamily(), PluginFamily(),
  };
  return families;
}

// A name split into its family and parameter.
struct ParsedName {
  const ArithmeticFamily* family = nullptr;
  std::string parameter;
};

ParsedName Parse(const std::string& name) {
  // Only the first colon splits: "x:a:b" has the parameter "a:b". "x:" counts as having a
  // parameter, an empty one.
  const std::size_t colon = name.find(':');
  const std::string_view head = std::string_view(name).substr(0, colon);
  for (const ArithmeticFamily& family : Families()) {
    if (head == family.name && family.takesParameter == (colon != std::string::npos)) {
      return {&family, colon == std::string::npos ? std::string() : name.substr(colon + 1)};
    }
  }
  return {};
}

// The family of a good name, or nothing with `problem` saying why.
const ArithmeticFamily* Checked(const std::string& name, std::string& parameter, std::string& problem) {
  ParsedName parsed = Parse(name);
  if (parsed.family == nullptr) {
    problem = "unknown arithmetic " + Quoted(name);
    return nullptr;
  }
  if (parsed.family->takesParameter) {
    problem = parsed.family->checkParameter(parsed.parameter);
    if (!problem.empty()) {
      return nullptr;
    }
  }
  // Tested after the parameter, so a malformed parameter is reported even for a family left out of
  // the build.
  if (!parsed.family->inBuild) {
    problem = "this build has no " + std::string(parsed.family->name) + " arithmetic";
    return nullptr;
  }
  parameter = std::move(parsed.parameter);
  return parsed.family;
}

}  // namespace

std::vector<std::string> AvailableArithmetics() {
  std::vector<std::string> names;
  for (const ArithmeticFamily& family : Families()) {
    if (family.inBuild && family.inDefaultList) {
      names.push_back(family.takesParameter ? std::string(family.name) + ":" + std::string(family.defaultParameter)
                                            : std::string(family.name));
    }
  }
  return names;
}

std::vector<std::string> ArithmeticNameForms() {
  std::vector<std::string> forms;
  for (const ArithmeticFamily& family : Families()) {
    if (family.inBuild) {
      forms.push_back(family.helpName);
    }
  }
  return forms;
}

bool CheckArithmeticName(const std::string& name, std::string& problem) {
  std::string parameter;
  return Checked(name, parameter, problem) != nullptr;
}

std::string ArithmeticRowName(const std::string& name) {
  std::string parameter;
  std::string unused;
  const ArithmeticFamily* family = Checked(name, parameter, unused);
  return family == nullptr || family->rowName == nullptr ? name : family->rowName(parameter);
}

std::string PluginPathOf(const std::string& name) {
  // Parse alone, so the path comes back even when Checked would refuse the name.
  const ParsedName parsed = Parse(name);
  return parsed.family != nullptr && parsed.family->name == "plugin" ? parsed.parameter : "";
}

std::unique_ptr<Arithmetic> MakeArithmetic(const std::string& name, std::string& problem) {
  std::string parameter;
  const ArithmeticFamily* family = Checked(name, parameter, problem);
  return family == nullptr ? nullptr : family->make(parameter);
}

std::shared_ptr<const StepsSide> MakeStepsSide(const std::string& name, std::string& note) {
  std::string parameter;
  const ArithmeticFamily* family = Checked(name, parameter, note);
  // The note may come from Checked or from the family's own function.
  return family == nullptr ? nullptr : family->stepsSide(parameter, note);
}

}  // namespace kluven::suite
