// The latency of a function in a dependent chain, as the kernel's chain sees
// it: each call waits for the one before.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kluven_bench {

// Over the arguments a_0, a_1, ...: x = F(x) + d_i with d_i = a_(i+1) -
// F(a_i), so the chain visits the arguments in turn. When `exact` (the
// 48-bit real's functions, whose steps the caller has shown to be exact), x
// is each argument exactly, a value of the format, and a chain that strays is
// reported as an error. A double function's chain stays within a rounding of
// the arguments.
template <double (*Function)(double)>
void RunChain(benchmark::State& state, const std::vector<double>& arguments, bool exact) {
  const std::size_t n = arguments.size();
  std::vector<double> steps(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double next = arguments[(i + 1) % n];
    steps[i] = next - Function(arguments[i]);
    if (exact && Function(arguments[i]) + steps[i] != next) {
      state.SkipWithError("the chain leaves the arguments");
      return;
    }
  }
  double x = arguments[0];
  for (auto _ : state) {
    for (const double step : steps) {
      x = Function(x) + step;
    }
  }
  benchmark::DoNotOptimize(x);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

// Over arguments whose chain steps cannot be exact (results spread over many
// binades): x = a_(i+1) + 0 * F(x), which is a_(i+1) exactly for a finite
// F(x) but still waits for it (the compiler may not fold 0 * F(x): F(x) could
// be infinite). The multiply and add cost both functions alike, a few cycles
// more per call than RunChain's one add.
template <double (*Function)(double)>
void RunChainThrough(benchmark::State& state, const std::vector<double>& arguments) {
  const std::size_t n = arguments.size();
  double x = arguments[0];
  for (auto _ : state) {
    for (std::size_t i = 1; i <= n; ++i) {
      x = arguments[i % n] + 0.0 * Function(x);
    }
  }
  benchmark::DoNotOptimize(x);
  if (x != arguments[0]) {
    state.SkipWithError("the chain leaves the arguments");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

}  // namespace kluven_bench
