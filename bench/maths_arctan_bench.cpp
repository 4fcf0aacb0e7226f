// arctan of the 48-bit real beside the host's double atan, on the kernel's
// arguments: 4096 values in [1, 2501] with 40 significant bits.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "real48/maths/maths.hpp"

namespace {

// The engine has a fixed seed, so with the same standard library each run times the same 4096
// values.
std::vector<double> KernelArguments() {
  std::mt19937_64 engine(2501);
  std::uniform_real_distribution<double> uniform(1, 2501);
  std::vector<double> arguments(4096);
  for (double& x : arguments) {
    // The mask clears the low 13 of a double's 52 stored fraction bits: 39 remain, and the
    // implicit leading bit makes 40. Cutting moves a value towards zero but not below 1, which has
    // no low bits to lose.
    x = std::bit_cast<double>(std::bit_cast<std::uint64_t>(uniform(engine)) & ~std::uint64_t{0x1FFF});
  }
  return arguments;
}

const std::vector<double> kArguments = KernelArguments();

template <double (*F)(double)>
void BM_ArctanOnKernelArguments(benchmark::State& state) {
  for (auto _ : state) {
    for (const double x : kArguments) {
      // Each result is kept on its own, so that no call can be dropped as unused.
      benchmark::DoNotOptimize(F(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kArguments.size()));
}

double HostAtan(double x) { return std::atan(x); }

BENCHMARK(BM_ArctanOnKernelArguments<kluven::real48_detail::Arctan>)->Name("BM_Real48Arctan");
BENCHMARK(BM_ArctanOnKernelArguments<HostAtan>)->Name("BM_HostAtan");

}  // namespace
