// The 48-bit real against double and MPFR: one 2500-iteration kernel in
// each, and the arithmetic in a dependent chain. (The maths functions on
// their own are in maths_bench.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "kernel/kernel.hpp"
#include "mpfr_kernel.hpp"
#include "real48/real48.hpp"

namespace {

using kluven::Real48;

// The benchmarks' operands, read through volatiles so that nothing is folded
// from known values. (Not benchmark::DoNotOptimize on a local: GCC 12 dropped
// the store of the kernel's start before that asm statement's "+m,r" operand,
// and the Real48 kernel ran from whatever the stack held.)
volatile std::int32_t kernelStart = 1;
volatile double chainStart = 1.25;
volatile double chainAddend = 0.3;
volatile double chainFactor = 1.7;

Real48 RunReal48Kernel() { return kluven::RunKernel(2500, Real48(kernelStart), kluven::Tangent); }

// The tangent as two separate calls, cos first, as before the fused entry.
Real48 SeparateTangent(Real48 x) {
  const Real48 divisor = cos(x);
  return sin(x) / divisor;
}
Real48 RunReal48KernelSeparate() { return kluven::RunKernel(2500, Real48(kernelStart), SeparateTangent); }
double RunDoubleKernel() { return kluven::RunKernel(2500, static_cast<double>(kernelStart), kluven::Tangent); }

void BM_KernelReal48(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunReal48Kernel());
  }
}
BENCHMARK(BM_KernelReal48)->Unit(benchmark::kMicrosecond);

void BM_KernelDouble(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunDoubleKernel());
  }
}
BENCHMARK(BM_KernelDouble)->Unit(benchmark::kMicrosecond);

void BM_KernelReal48SeparateSinCos(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunReal48KernelSeparate());
  }
}
BENCHMARK(BM_KernelReal48SeparateSinCos)->Unit(benchmark::kMicrosecond);

// Real48 over double in paired rounds: each iteration times one kernel of
// each, the two in turn first, so that both see the same load; the counter is
// the ratio of the summed times (a median over repetitions of this is the
// figure to quote).
void BM_KernelReal48OverDouble(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration timeReal48{};
  Clock::duration timeDouble{};
  bool real48First = false;
  for (auto _ : state) {
    real48First = !real48First;
    for (const bool real48 : {real48First, !real48First}) {
      const Clock::time_point start = Clock::now();
      if (real48) {
        benchmark::DoNotOptimize(RunReal48Kernel());
        timeReal48 += Clock::now() - start;
      } else {
        benchmark::DoNotOptimize(RunDoubleKernel());
        timeDouble += Clock::now() - start;
      }
    }
  }
  state.counters["ratio"] = static_cast<double>(timeReal48.count()) / static_cast<double>(timeDouble.count());
}
BENCHMARK(BM_KernelReal48OverDouble)->Unit(benchmark::kMicrosecond);

void BM_KernelMpfr40(benchmark::State& state) {
  Mpfr40Kernel kernel;
  for (auto _ : state) {
    kernel.Restart();
    for (int i = 0; i < 2500; ++i) {
      kernel.Step();
    }
    benchmark::DoNotOptimize(kernel.Accumulator());
  }
}
BENCHMARK(BM_KernelMpfr40)->Unit(benchmark::kMicrosecond);

// The arithmetic in one dependent chain, each operation waiting for the one
// before: the latency that the kernel's chain sees. The operands keep x near
// its start, so the chain neither overflows nor underflows.
template <typename RealT>
RealT ArithmeticChain(RealT x, RealT a, RealT b, int steps) {
  for (int i = 0; i < steps; ++i) {
    x = sqrt(x * x);
    x = x + a;
    x = x * b;
    x = x - a;
    x = x / b;
  }
  return x;
}

constexpr int kChainSteps = 1000;

void BM_ArithmeticChainReal48(benchmark::State& state) {
  for (auto _ : state) {
    const Real48 x = Real48::FromDouble(chainStart);
    const Real48 a = Real48::FromDouble(chainAddend);
    const Real48 b = Real48::FromDouble(chainFactor);
    benchmark::DoNotOptimize(ArithmeticChain(x, a, b, kChainSteps));
  }
  state.SetItemsProcessed(state.iterations() * kChainSteps * 5);
}
BENCHMARK(BM_ArithmeticChainReal48);

void BM_ArithmeticChainDouble(benchmark::State& state) {
  using std::sqrt;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ArithmeticChain<double>(chainStart, chainAddend, chainFactor, kChainSteps));
  }
  state.SetItemsProcessed(state.iterations() * kChainSteps * 5);
}
BENCHMARK(BM_ArithmeticChainDouble);

}  // namespace
