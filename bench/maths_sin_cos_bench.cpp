// sin and cos of the 48-bit real beside the host's double sin and cos, on the
// kernel's arguments ([pi/4, pi/2), 40-bit values), on a few periods either
// side of zero ([-20, 20]: Cody-Waite, every quadrant) and on arguments near
// 1e38 (Payne-Hanek); throughput, and latency in a dependent chain on the
// kernel's arguments. The fused sine and cosine (one reduction, both results)
// beside the host's sincos and beside our two separate calls.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "latency_chain.hpp"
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

// Both results of one argument, summed so that neither is left out.
double SinCosSum(double x) {
  const detail::SineAndCosine both = detail::SinCos(x);
  return both.sine + both.cosine;
}
double SeparateSinCosSum(double x) { return detail::Sin(x) + detail::Cos(x); }
double HostSinCosSum(double x) {
  double sine = 0;
  double cosine = 0;
  ::sincos(x, &sine, &cosine);
  return sine + cosine;
}

void SinCosKernel(benchmark::State& s) { Run<SinCosSum>(s, kKernel); }
void SeparateSinCosKernel(benchmark::State& s) { Run<SeparateSinCosSum>(s, kKernel); }
void HostSinCosKernel(benchmark::State& s) { Run<HostSinCosSum>(s, kKernel); }
void SinCosPeriods(benchmark::State& s) { Run<SinCosSum>(s, kPeriods); }
void HostSinCosPeriods(benchmark::State& s) { Run<HostSinCosSum>(s, kPeriods); }

// Latency on the kernel's arguments: the results in [0.707, 1] and the
// arguments are multiples of 2^-40 below 2, so the chain's steps are exact
// for ours. The fused entry's chain goes on from the larger of its two
// results, so that it waits for both.
double LargerOfSinCos(double x) {
  const detail::SineAndCosine both = detail::SinCos(x);
  return both.sine > both.cosine ? both.sine : both.cosine;
}
double HostLargerOfSinCos(double x) {
  double sine = 0;
  double cosine = 0;
  ::sincos(x, &sine, &cosine);
  return sine > cosine ? sine : cosine;
}

// Each result of the fused entry alone.
double SineOfSinCos(double x) { return detail::SinCos(x).sine; }
double CosineOfSinCos(double x) { return detail::SinCos(x).cosine; }

void SinLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<detail::Sin>(s, kKernel, true); }
void HostSinLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<HostSin>(s, kKernel, false); }
void CosLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<detail::Cos>(s, kKernel, true); }
void HostCosLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<HostCos>(s, kKernel, false); }
void SinCosLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<LargerOfSinCos>(s, kKernel, true); }
void HostSinCosLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<HostLargerOfSinCos>(s, kKernel, false); }
void SinCosSineLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<SineOfSinCos>(s, kKernel, true); }
void SinCosCosineLatencyKernel(benchmark::State& s) { kluven_bench::RunChain<CosineOfSinCos>(s, kKernel, true); }

BENCHMARK(SinCosKernel);
BENCHMARK(SeparateSinCosKernel);
BENCHMARK(HostSinCosKernel);
BENCHMARK(SinCosPeriods);
BENCHMARK(HostSinCosPeriods);
BENCHMARK(SinLatencyKernel);
BENCHMARK(HostSinLatencyKernel);
BENCHMARK(CosLatencyKernel);
BENCHMARK(HostCosLatencyKernel);
BENCHMARK(SinCosLatencyKernel);
BENCHMARK(HostSinCosLatencyKernel);
BENCHMARK(SinCosSineLatencyKernel);
BENCHMARK(SinCosCosineLatencyKernel);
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
