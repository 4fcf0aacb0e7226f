// The --steps run: every arithmetic of the list that MPFR can be the
// reference of, the others named in a note.
#include "suite/steps/run_steps.hpp"
#include "suite/steps/step_analysis.hpp"

#include "suite/arithmetics/arithmetic.hpp"
#include "suite/base/progress.hpp"

#include <chrono>
#include <ctime>

#ifndef KLUVEN_SUITE_VERSION
#define KLUVEN_SUITE_VERSION "unknown"
#endif

namespace kluven::suite {

StepsReport RunSteps(const StepsPlan& plan, bool progressWanted) {
  StepsReport report;
  report.version = KLUVEN_SUITE_VERSION;
  report.host = DescribeHost(std::time(nullptr));
  report.iterations = plan.iterations;
  std::vector<std::unique_ptr<StepAnalysis>> analyses;
  std::vector<std::string> names;
  for (const std::string& name : plan.arithmetics) {
    std::string note;
    auto analysis = MakeStepAnalysis(name, note);
    if (analysis == nullptr) {
      report.notes.push_back({name, note});
      continue;
    }
    if (const std::string path = PluginPathOf(name); !path.empty()) {
      report.notes.push_back({ArithmeticRowName(name), "through the plugin interface, from " + path});
    }
    analyses.push_back(std::move(analysis));
    names.push_back(name);
  }

  // The time left is guessed from the phases done so far, as if every
  // phase took as long.
  const auto start = Progress::Clock::now();
  Progress progress(progressWanted, start, ProgressDelay());
  const int phases = kStepPhases * static_cast<int>(analyses.size());
  int done = 0;
  for (std::size_t i = 0; i < analyses.size(); ++i) {
    int phase = 0;
    const auto afterPhase = [&] {
      ++done;
      ++phase;
      const auto now = Progress::Clock::now();
      const double seconds = std::chrono::duration<double>(now - start).count();
      progress.Update("analysing " + names[i] + " (phase " + std::to_string(phase) + " of " +
                          std::to_string(kStepPhases) + ")",
                      seconds / done * (phases - done), now);
    };
    report.results.push_back(analyses[i]->Run(plan.iterations, afterPhase));
  }
  progress.Clear();
  return report;
}

}  // namespace kluven::suite
