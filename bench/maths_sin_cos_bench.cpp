// sin and cos of the 48-bit real beside the host's double sin and cos, on the
// kernel's arguments ([pi/4, pi/2), 40-bit values), on a few periods either
// side of zero ([-20, 20]: Cody-Waite, every quadrant) and on arguments near
// 1e38 (Payne-Hanek).
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "real48/maths/maths.hpp"

namespace {

namespace detail = kluven::real48_detail;

// n values uniform in [low, high), cut to 40 significant bits.
std::vector<double> Arguments(double low, double high) {
  std::mt19937_64 engine(20261222U);
  std::uniform_real_distribution<double> uniform(low, high);
  std::vector<double> values(4096);
  for (double& v : values) {
    v = std::bit_cast<double>(std::bit_cast<std::uint64_t>(uniform(engine)) & ~std::uint64_t{0x1FFF});
  }
  return values;
}

const std::vector<double> kKernel = Arguments(0.78539816339744831, 1.5707963267948966);
const std::vector<double> kPeriods = Arguments(-20, 20);
const std::vector<double> kHuge = Arguments(0.9e38, 1.1e38);

template <double (*F)(double)>
void Run(benchmark::State& state, const std::vector<double>& args) {
  for (auto _ : state) {
    double sum = 0;
    for (const double x : args) {
      sum += F(x);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

double HostSin(double x) { return std::sin(x); }
double HostCos(double x) { return std::cos(x); }

void SinKernel(benchmark::State& s) { Run<detail::Sin>(s, kKernel); }
void HostSinKernel(benchmark::State& s) { Run<HostSin>(s, kKernel); }
void CosKernel(benchmark::State& s) { Run<detail::Cos>(s, kKernel); }
void HostCosKernel(benchmark::State& s) { Run<HostCos>(s, kKernel); }
void SinPeriods(benchmark::State& s) { Run<detail::Sin>(s, kPeriods); }
void HostSinPeriods(benchmark::State& s) { Run<HostSin>(s, kPeriods); }
void CosPeriods(benchmark::State& s) { Run<detail::Cos>(s, kPeriods); }
void HostCosPeriods(benchmark::State& s) { Run<HostCos>(s, kPeriods); }
void SinHuge(benchmark::State& s) { Run<detail::Sin>(s, kHuge); }
void HostSinHuge(benchmark::State& s) { Run<HostSin>(s, kHuge); }
void CosHuge(benchmark::State& s) { Run<detail::Cos>(s, kHuge); }
void HostCosHuge(benchmark::State& s) { Run<HostCos>(s, kHuge); }

BENCHMARK(SinKernel);
BENCHMARK(HostSinKernel);
BENCHMARK(CosKernel);
BENCHMARK(HostCosKernel);
BENCHMARK(SinPeriods);
BENCHMARK(HostSinPeriods);
BENCHMARK(CosPeriods);
BENCHMARK(HostCosPeriods);
BENCHMARK(SinHuge);
BENCHMARK(HostSinHuge);
BENCHMARK(CosHuge);
BENCHMARK(HostCosHuge);

}  // namespace
