#include "kernel/kernel.hpp"
#include "plain_kernel.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

double HostTangent(double x) { return std::tan(x); }

// One 2500-iteration run in double with the sin/cos quotient.
void BM_KernelDoubleQuotient(benchmark::State& state) {
  for (auto _ : state) {
    double start = 1.0;
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(kluven::RunKernel(2500, start, kluven::Tangent));
  }
}
BENCHMARK(BM_KernelDoubleQuotient)->Unit(benchmark::kMicrosecond);

// The same run with the host's tangent.
void BM_KernelDoubleHostTan(benchmark::State& state) {
  for (auto _ : state) {
    double start = 1.0;
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(kluven::RunKernel(2500, start, HostTangent));
  }
}
BENCHMARK(BM_KernelDoubleHostTan)->Unit(benchmark::kMicrosecond);


// The double program's loop: 2499 passes with extended intermediates and the
// run time's maths functions (their argument checks included).
void BM_KernelPlainExtended(benchmark::State& state) {
  for (auto _ : state) {
    std::int16_t loopLimit = 2500;
    benchmark::DoNotOptimize(loopLimit);
    benchmark::DoNotOptimize(kluven::RunPlainKernel(loopLimit));
  }
}
BENCHMARK(BM_KernelPlainExtended)->Unit(benchmark::kMicrosecond);

}  // namespace
