// arctan of the 48-bit real beside the host's double atan, on the kernel's
// arguments: 4096 values in [1, 2501] with 40 significant bits.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "latency_chain.hpp"
#include "real48/maths/maths.hpp"

namespace {

std::vector<double> KernelArguments() {
  std::mt19937_64 engine(2501);
  std::uniform_real_distribution<double> uniform(1, 2501);
  std::vector<double> arguments(4096);
  for (double& x : arguments) {
    x = std::bit_cast<double>(std::bit_cast<std::uint64_t>(uniform(engine)) & ~std::uint64_t{0x1FFF});
  }
  return arguments;
}

const std::vector<double> kArguments = KernelArguments();

template <double (*F)(double)>
void BM_ArctanOnKernelArguments(benchmark::State& state) {
  for (auto _ : state) {
    for (const double x : kArguments) {
      benchmark::DoNotOptimize(F(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kArguments.size()));
}

double HostAtan(double x) { return std::atan(x); }

BENCHMARK(BM_ArctanOnKernelArguments<kluven::real48_detail::Arctan>)->Name("BM_Real48Arctan");
BENCHMARK(BM_ArctanOnKernelArguments<HostAtan>)->Name("BM_HostAtan");

// Latency: the results (40-bit, in [pi/4, pi/2)) are multiples of 2^-40 and
// the arguments (at least 1) multiples of 2^-39, below 2^12, so the chain's
// steps are exact for ours.
void BM_ArctanLatencyReal48(benchmark::State& state) {
  kluven_bench::RunChain<kluven::real48_detail::Arctan>(state, kArguments, true);
}
void BM_ArctanLatencyHost(benchmark::State& state) { kluven_bench::RunChain<HostAtan>(state, kArguments, false); }

BENCHMARK(BM_ArctanLatencyReal48);
BENCHMARK(BM_ArctanLatencyHost);

}  // namespace
