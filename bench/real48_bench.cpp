// The 48-bit real against double and MPFR: one 2500-iteration kernel in
// each, and the arithmetic in a dependent chain. (The maths functions on
// their own are in maths_bench.)
#include <benchmark/benchmark.h>

#include <cmath>

#include "kernel/kernel.hpp"
#include "mpfr_kernel.hpp"
#include "real48/real48.hpp"

namespace {

using kluven::Real48;

void BM_KernelReal48(benchmark::State& state) {
  for (auto _ : state) {
    Real48 start(1);
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(kluven::RunKernel(2500, start, kluven::Tangent));
  }
}
BENCHMARK(BM_KernelReal48)->Unit(benchmark::kMicrosecond);

void BM_KernelDouble(benchmark::State& state) {
  for (auto _ : state) {
    double start = 1.0;
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(kluven::RunKernel(2500, start, kluven::Tangent));
  }
}
BENCHMARK(BM_KernelDouble)->Unit(benchmark::kMicrosecond);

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
  Real48 a = Real48::FromDouble(0.3);
  Real48 b = Real48::FromDouble(1.7);
  for (auto _ : state) {
    Real48 x = Real48::FromDouble(1.25);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(ArithmeticChain(x, a, b, kChainSteps));
  }
  state.SetItemsProcessed(state.iterations() * kChainSteps * 5);
}
BENCHMARK(BM_ArithmeticChainReal48);

void BM_ArithmeticChainDouble(benchmark::State& state) {
  using std::sqrt;
  double a = 0.3;
  double b = 1.7;
  for (auto _ : state) {
    double x = 1.25;
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(ArithmeticChain(x, a, b, kChainSteps));
  }
  state.SetItemsProcessed(state.iterations() * kChainSteps * 5);
}
BENCHMARK(BM_ArithmeticChainDouble);

}  // namespace
