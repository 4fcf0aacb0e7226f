// How long kluven_suite --steps takes: the default run (2500 iterations,
// every arithmetic of the default list: local errors and attribution), and
// each arithmetic's share of it.
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/options.hpp"
#include "suite/steps/run_steps.hpp"
#include "suite/steps/step_analysis.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kluven::suite;

void DefaultRun(benchmark::State& state) {
  StepsPlan plan;
  plan.arithmetics = AvailableArithmetics();
  for (auto _ : state) {
    const StepsReport report = RunSteps(plan, false);
    benchmark::DoNotOptimize(report.results.data());
  }
}

void OneArithmetic(benchmark::State& state, const std::string& name) {
  std::string note;
  const auto analysis = MakeStepAnalysis(name, note);
  if (analysis == nullptr) {
    state.SkipWithError(note.c_str());
    return;
  }
  for (auto _ : state) {
    const ArithmeticSteps result = analysis->Run(kDefaultIterations, [] {});
    benchmark::DoNotOptimize(result.error);
  }
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("steps/default_run", DefaultRun)->Unit(benchmark::kMillisecond)->UseRealTime();
  for (const std::string& name : AvailableArithmetics()) {
    benchmark::RegisterBenchmark(("steps/" + name).c_str(), OneArithmetic, name)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
