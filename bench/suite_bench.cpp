// The suite's own cost per sample (two clock reads through the forward
// clock, the store of the time, the round's shuffle, the progress check, the
// call of the pass) beside the pass it times: the double kernel of 2500
// iterations, in interleaved rounds:
//   suite_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/base/clock.hpp"
#include "suite/base/progress.hpp"
#include "suite/measure/measurement.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

constexpr std::int32_t kIterations = 2500;
constexpr int kRounds = 1000;

// A pass that does nothing, so that only the suite's bookkeeping is timed.
class EmptyArithmetic final : public Arithmetic {
 public:
  std::string Name() const override { return "empty"; }
  int PrecisionBits() const override { return 0; }
  void RunPass(std::int32_t) override { benchmark::ClobberMemory(); }
  Accuracy LastAccuracy(std::int32_t) const override { return {}; }
  std::vector<double> ErrorTrajectory(std::int32_t, std::size_t) const override { return {}; }
};

// Per sample: Measure over 1000 rounds of two empty arithmetics, each
// sample a batch of one, divided by the 2000 samples (the counter
// per_sample); the calibration's few trials are in it too.
void BM_SuiteOverheadPerSample(benchmark::State& state) {
  EmptyArithmetic first;
  EmptyArithmetic second;
  const std::vector<Arithmetic*> arithmetics = {&first, &second};
  SteadyClock clock;
  Progress progress(false, clock.Now(), std::chrono::seconds(1));
  MeasurementPlan plan;
  plan.iterations = kIterations;
  plan.minRounds = kRounds;
  plan.maxRounds = kRounds;
  plan.minSample = std::chrono::nanoseconds(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Measure(arithmetics, plan, clock, nullptr, progress));
  }
  state.counters["per_sample"] = benchmark::Counter(
      2 * kRounds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SuiteOverheadPerSample);

// One pass of the suite's double arithmetic, as a sample runs it.
void BM_SuiteDoublePass(benchmark::State& state) {
  const auto arithmetic = MakeDouble();
  for (auto _ : state) {
    arithmetic->RunPass(kIterations);
  }
}
BENCHMARK(BM_SuiteDoublePass)->Unit(benchmark::kMicrosecond);

}  // namespace
