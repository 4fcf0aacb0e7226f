// The step analysis of each arithmetic of the suite, through its step side.
#include "suite/steps/step_analysis.hpp"

#include "suite/arithmetics/arithmetic.hpp"

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/step_adapters.hpp"
#include "suite/steps/step_error.hpp"

#include <variant>
#endif

namespace kluven::suite {

#if defined(KLUVEN_SUITE_HAS_MPFR)
namespace {

// Puts the MeasureSteps template behind the virtual interface, one instance per adapter type, and
// owns its name and adapter.
template <typename Adapter>
class AnalysisOf final : public StepAnalysis {
 public:
  AnalysisOf(std::string name, Adapter adapter) : name_(std::move(name)), adapter_(std::move(adapter)) {}
  ArithmeticSteps Run(std::int32_t iterations, const std::function<void()>& afterPhase) const override {
    // Named so that it lives until MeasureSteps returns; an unnamed temporary would be gone before
    // the measuring starts.
    [[maybe_unused]] const auto inForce = InForce(adapter_);
    return MeasureSteps(adapter_, name_, iterations, afterPhase);
  }

 private:
  std::string name_;
  Adapter adapter_;
};

}  // namespace

bool StepsAvailable() { return true; }

std::unique_ptr<StepAnalysis> MakeStepAnalysis(const std::string& name, std::string& note) {
  const std::shared_ptr<const StepsSide> side = MakeStepsSide(name, note);
  if (side == nullptr) {
    return nullptr;
  }
  return std::visit(
      [&side](const auto& adapter) -> std::unique_ptr<StepAnalysis> {
        // decay_t strips the const reference from the adapter's type, so the analysis stores a
        // copy. Keeping the reference would tie it to `side`, which this function releases on
        // return.
        return std::make_unique<AnalysisOf<std::decay_t<decltype(adapter)>>>(side->name, adapter);
      },
      side->adapter);
}
#else
bool StepsAvailable() { return false; }

// With this build RunSteps gets no analysis for any name and reports each one as a note.
std::unique_ptr<StepAnalysis> MakeStepAnalysis(const std::string&, std::string& note) {
  note = "this build has no MPFR";
  return nullptr;
}
#endif

}  // namespace kluven::suite
