// One arithmetic measured step by step against MPFR
// (suite/steps/step_error.hpp), behind one interface for every arithmetic.
#pragma once

#include "suite/steps/steps_report.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kluven::suite {

class StepAnalysis {
 public:
  virtual ~StepAnalysis() = default;
  // Every figure over `iterations`; `afterPhase` is called kStepPhases times.
  virtual ArithmeticSteps Run(std::int32_t iterations, const std::function<void()>& afterPhase) const = 0;
};

// The arithmetic's own run, the exact run, one run per step, the replay.
inline constexpr int kStepPhases = 3 + static_cast<int>(kSteps.size());

// Whether this build can measure steps: it needs MPFR.
bool StepsAvailable();

// The analysis of a checked arithmetic name, or nothing with `note` saying
// why MPFR cannot be its reference.
std::unique_ptr<StepAnalysis> MakeStepAnalysis(const std::string& name, std::string& note);

}  // namespace kluven::suite
