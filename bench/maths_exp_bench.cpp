// exp of the 48-bit real beside the host's double exp, on the kernel's
// arguments: 4096 values on [0, 7.83] cut to 40 significant bits, the same
// array for both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "real48/maths/maths.hpp"

namespace {

const std::vector<double>& KernelExpArguments() {
  static const std::vector<double> arguments = [] {
    std::mt19937_64 engine(20261222U);
    std::uniform_real_distribution<double> uniform(0.0, 7.83);
    std::vector<double> values(4096);
    for (double& v : values) {
      // A multiple of 2^-37 below 8 has at most 40 significant bits.
      v = std::trunc(uniform(engine) * 0x1p37) * 0x1p-37;
    }
    return values;
  }();
  return arguments;
}

template <double (*Function)(double)>
void BM_Exp(benchmark::State& state) {
  const std::vector<double>& arguments = KernelExpArguments();
  for (auto _ : state) {
    double sum = 0;
    for (const double x : arguments) {
      sum += Function(x);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
}

double HostExp(double x) { return std::exp(x); }

BENCHMARK(BM_Exp<kluven::real48_detail::Exp>)->Name("Exp/Real48");
BENCHMARK(BM_Exp<HostExp>)->Name("Exp/Host");

}  // namespace
