#include "kernel/kernel.hpp"
#include "plain_kernel.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// The start and the loop limit, read through volatiles so that nothing is
// folded from known values (benchmark::DoNotOptimize on a local is not enough
// with GCC 12, which can drop the store before its "+m,r" operand).
volatile double kernelStart = 1.0;
volatile std::int16_t plainLoopLimit = 2500;

double HostTangent(double x) { return std::tan(x); }

// One 2500-iteration run in double with the sin/cos quotient.
void BM_KernelDoubleQuotient(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kluven::RunKernel<double>(2500, kernelStart, kluven::Tangent));
  }
}
BENCHMARK(BM_KernelDoubleQuotient)->Unit(benchmark::kMicrosecond);

// The same run with the host's tangent.
void BM_KernelDoubleHostTan(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kluven::RunKernel<double>(2500, kernelStart, HostTangent));
  }
}
BENCHMARK(BM_KernelDoubleHostTan)->Unit(benchmark::kMicrosecond);


// The double program's loop: 2499 passes with extended intermediates and the
// run time's maths functions (their argument checks included).
void BM_KernelPlainExtended(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kluven::RunPlainKernel(plainLoopLimit));
  }
}
BENCHMARK(BM_KernelPlainExtended)->Unit(benchmark::kMicrosecond);

}  // namespace
