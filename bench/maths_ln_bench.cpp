// ln of the 48-bit real beside the host's double logarithm, on the kernel's
// arguments: 40-bit values spread over [1, 2501].
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "real48/maths/maths.hpp"

namespace {

const std::vector<double>& KernelArguments() {
  static const std::vector<double> arguments = [] {
    std::mt19937_64 engine(2501);
    std::uniform_real_distribution<double> uniform(1.0, 2501.0);
    std::vector<double> values(4096);
    for (double& v : values) {
      // cut to 40 significant bits, as every value of the format
      v = std::bit_cast<double>(std::bit_cast<std::uint64_t>(uniform(engine)) & ~std::uint64_t{0x1FFF});
    }
    return values;
  }();
  return arguments;
}

template <double (*Function)(double)>
void RunOverArguments(benchmark::State& state) {
  const std::vector<double>& arguments = KernelArguments();
  for (auto _ : state) {
    for (const double x : arguments) {
      benchmark::DoNotOptimize(Function(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
}

double HostLog(double x) { return std::log(x); }

void BM_LnReal48(benchmark::State& state) { RunOverArguments<kluven::real48_detail::Ln>(state); }
void BM_LnHostDouble(benchmark::State& state) { RunOverArguments<HostLog>(state); }

BENCHMARK(BM_LnReal48);
BENCHMARK(BM_LnHostDouble);

}  // namespace
