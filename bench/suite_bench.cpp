// The suite's own cost per timed pass (two clock reads, the store of the
// duration, the progress check, the call of the pass) beside the pass it
// times: the double kernel of 2500 iterations.
#include "suite/arithmetic.hpp"
#include "suite/pass_timer.hpp"
#include "suite/progress.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

constexpr std::int32_t kIterations = 2500;
constexpr int kPasses = 1000;

// A pass that does nothing, so that only the suite's bookkeeping is timed.
class EmptyArithmetic final : public Arithmetic {
 public:
  std::string Name() const override { return "empty"; }
  int PrecisionBits() const override { return 0; }
  void RunPass(std::int32_t) override { benchmark::ClobberMemory(); }
  Accuracy LastAccuracy(std::int32_t) const override { return {}; }
  std::vector<double> ErrorTrajectory(std::int32_t, std::size_t) const override { return {}; }
};

// Per pass: the time of TimePasses over 1000 empty passes, divided by 1000
// (the counter per_pass).
void BM_SuiteOverheadPerPass(benchmark::State& state) {
  EmptyArithmetic empty;
  Progress progress(false, Progress::Clock::now(), std::chrono::seconds(1));
  const PassPlan plan{kIterations, 0, kPasses};
  for (auto _ : state) {
    benchmark::DoNotOptimize(TimePasses(empty, plan, progress, 0.0));
  }
  state.counters["per_pass"] =
      benchmark::Counter(kPasses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SuiteOverheadPerPass);

// One pass of the suite's double arithmetic, as a timed pass runs it.
void BM_SuiteDoublePass(benchmark::State& state) {
  const auto arithmetic = MakeDouble();
  for (auto _ : state) {
    arithmetic->RunPass(kIterations);
  }
}
BENCHMARK(BM_SuiteDoublePass)->Unit(benchmark::kMicrosecond);

}  // namespace
