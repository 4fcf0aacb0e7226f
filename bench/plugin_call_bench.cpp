// What an indirect call through the plugin interface costs by itself: the
// kernel of 2500 iterations over double with the C library's functions
// called directly, and the same functions called through a maths table as a
// plugin's are (suite/arithmetics/plugin_values.hpp), in interleaved rounds.
// This file is built with sin and cos as plain functions
// (-fno-builtin-sin -fno-builtin-cos), so that the direct kernel calls them
// one by one as the table does; the suite's own double, where the compiler
// joins them into one sincos call, runs beside them.
//   plugin_call_bench --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
#include "kernel/kernel.hpp"
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/arithmetics/host_real.hpp"
#include "suite/arithmetics/plugin_values.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

using namespace kluven::suite;

constexpr std::int32_t kIterations = 2500;

struct DirectMaths {
  static double Sqrt(double x) { return std::sqrt(x); }
  static double Log(double x) { return std::log(x); }
  static double Exp(double x) { return std::exp(x); }
  static double Atan(double x) { return std::atan(x); }
  static double Sin(double x) { return std::sin(x); }
  static double Cos(double x) { return std::cos(x); }
};
using DirectDouble = HostReal<double, DirectMaths>;

const kluven_double_maths kCLibraryTable = {KLUVEN_ARITHMETIC_ABI_VERSION, "c-double", log, exp, atan, sin, cos};

template <typename Real>
void RunPasses(benchmark::State& state) {
  Real start(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(start);
    Real a = kluven::RunKernel(kIterations, start, kluven::Tangent);
    benchmark::DoNotOptimize(a);
  }
}

void BM_DirectCalls(benchmark::State& state) { RunPasses<DirectDouble>(state); }
BENCHMARK(BM_DirectCalls)->Unit(benchmark::kMicrosecond);

void BM_TableCalls(benchmark::State& state) {
  const PluginScope scope({nullptr, &kCLibraryTable});
  RunPasses<PluginDouble>(state);
}
BENCHMARK(BM_TableCalls)->Unit(benchmark::kMicrosecond);

void BM_SuiteDouble(benchmark::State& state) {
  const auto arithmetic = MakeDouble();
  for (auto _ : state) {
    arithmetic->RunPass(kIterations);
  }
}
BENCHMARK(BM_SuiteDouble)->Unit(benchmark::kMicrosecond);

}  // namespace
