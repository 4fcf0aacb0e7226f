// The step analysis of each arithmetic of the suite, by name.
#include "suite/steps/step_analysis.hpp"

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/step_adapters.hpp"
#include "suite/steps/step_error.hpp"

#include <cfloat>
#include <cstdlib>
#endif

namespace kluven::suite {

#if defined(KLUVEN_SUITE_HAS_MPFR)
namespace {

template <typename Adapter>
class AnalysisOf final : public StepAnalysis {
 public:
  AnalysisOf(std::string name, Adapter adapter) : name_(std::move(name)), adapter_(std::move(adapter)) {}
  ArithmeticSteps Run(std::int32_t iterations, const std::function<void()>& afterPhase) const override {
    return MeasureSteps(adapter_, name_, iterations, afterPhase);
  }

 private:
  std::string name_;
  Adapter adapter_;
};

template <typename Adapter>
std::unique_ptr<StepAnalysis> Analysis(const std::string& name, Adapter adapter = {}) {
  return std::make_unique<AnalysisOf<Adapter>>(name, std::move(adapter));
}

#if defined(KLUVEN_SUITE_BINARY128_LONG_DOUBLE)
std::unique_ptr<StepAnalysis> Binary128Analysis(const std::string& name) { return Analysis<LongDoubleSteps>(name); }
#elif defined(KLUVEN_SUITE_BINARY128_FLOAT128)
std::unique_ptr<StepAnalysis> Binary128Analysis(const std::string& name) { return Analysis<QuadSteps>(name); }
#else
std::unique_ptr<StepAnalysis> Binary128Analysis(const std::string&) { return nullptr; }
#endif

}  // namespace

bool StepsAvailable() { return true; }

std::unique_ptr<StepAnalysis> MakeStepAnalysis(const std::string& name, std::string& note) {
  if (name == "float") {
    return Analysis<FloatSteps>(name);
  }
  if (name == "double") {
    return Analysis<DoubleSteps>(name);
  }
  if (name == "extended") {
    // A long double of two doubles holds a varying number of bits: no
    // precision to round to, no ulp to count in.
    if (LDBL_MANT_DIG == 106) {
      note = "long double is a pair of doubles here, without one precision to measure its errors in; skipped";
      return nullptr;
    }
    return Analysis<LongDoubleSteps>(name);
  }
  if (name == "binary128") {
    return Binary128Analysis(name);
  }
  if (name == "real48") {
    return Analysis<Real48Steps>(name);
  }
  if (name.starts_with("mpfr:")) {
    return Analysis(name, MpfrSteps{std::atoi(name.c_str() + 5)});
  }
  note = "no reference for this arithmetic; skipped";
  return nullptr;
}
#else
bool StepsAvailable() { return false; }

std::unique_ptr<StepAnalysis> MakeStepAnalysis(const std::string&, std::string& note) {
  note = "this build has no MPFR";
  return nullptr;
}
#endif

}  // namespace kluven::suite
