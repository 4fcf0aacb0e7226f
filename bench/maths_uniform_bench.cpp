// ln, exp and arctan beside the host's double functions on arguments spread
// over their domains rather than the kernel's: ln on 40-bit values whose
// exponent is uniform over the format's range (2^-128 to 2^127) and whose
// significand is uniform, exp uniform on [-87, 87], arctan uniform on
// [-4, 4] (both of its branches, a <= 1 and 1/a). Throughput over 4096
// independent calls, and latency in a chain that visits the arguments in turn
// whatever the results (see RunChainThrough).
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

double FortyBits(double v) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & ~std::uint64_t{0x1FFF}); }

std::vector<double> UniformArguments(double low, double high) {
  std::mt19937_64 engine(20270103U);
  std::uniform_real_distribution<double> uniform(low, high);
  std::vector<double> values(4096);
  for (double& v : values) {
    v = FortyBits(uniform(engine));
  }
  return values;
}

std::vector<double> FormatWideArguments() {
  std::mt19937_64 engine(20270103U);
  std::uniform_int_distribution<int> exponent(-128, 126);
  std::uniform_real_distribution<double> significand(1.0, 2.0);
  std::vector<double> values(4096);
  for (double& v : values) {
    v = FortyBits(std::ldexp(significand(engine), exponent(engine)));
  }
  return values;
}

const std::vector<double> kLnArguments = FormatWideArguments();
const std::vector<double> kExpArguments = UniformArguments(-87, 87);
const std::vector<double> kArctanArguments = UniformArguments(-4, 4);

template <double (*F)(double)>
void Throughput(benchmark::State& state, const std::vector<double>& args) {
  for (auto _ : state) {
    for (const double x : args) {
      benchmark::DoNotOptimize(F(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

double HostLog(double x) { return std::log(x); }
double HostExp(double x) { return std::exp(x); }
double HostAtan(double x) { return std::atan(x); }

void LnUniform(benchmark::State& s) { Throughput<detail::Ln>(s, kLnArguments); }
void HostLnUniform(benchmark::State& s) { Throughput<HostLog>(s, kLnArguments); }
void ExpUniform(benchmark::State& s) { Throughput<detail::Exp>(s, kExpArguments); }
void HostExpUniform(benchmark::State& s) { Throughput<HostExp>(s, kExpArguments); }
void ArctanUniform(benchmark::State& s) { Throughput<detail::Arctan>(s, kArctanArguments); }
void HostArctanUniform(benchmark::State& s) { Throughput<HostAtan>(s, kArctanArguments); }

void LnLatencyUniform(benchmark::State& s) { kluven_bench::RunChainThrough<detail::Ln>(s, kLnArguments); }
void HostLnLatencyUniform(benchmark::State& s) { kluven_bench::RunChainThrough<HostLog>(s, kLnArguments); }
void ExpLatencyUniform(benchmark::State& s) { kluven_bench::RunChainThrough<detail::Exp>(s, kExpArguments); }
void HostExpLatencyUniform(benchmark::State& s) { kluven_bench::RunChainThrough<HostExp>(s, kExpArguments); }
void ArctanLatencyUniform(benchmark::State& s) { kluven_bench::RunChainThrough<detail::Arctan>(s, kArctanArguments); }
void HostArctanLatencyUniform(benchmark::State& s) {
  kluven_bench::RunChainThrough<HostAtan>(s, kArctanArguments);
}

BENCHMARK(LnUniform);
BENCHMARK(HostLnUniform);
BENCHMARK(ExpUniform);
BENCHMARK(HostExpUniform);
BENCHMARK(ArctanUniform);
BENCHMARK(HostArctanUniform);
BENCHMARK(LnLatencyUniform);
BENCHMARK(HostLnLatencyUniform);
BENCHMARK(ExpLatencyUniform);
BENCHMARK(HostExpLatencyUniform);
BENCHMARK(ArctanLatencyUniform);
BENCHMARK(HostArctanLatencyUniform);

}  // namespace
