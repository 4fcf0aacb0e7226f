#include "numtext/format_fixed.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

using kluven::Real48;

// The programs' three uses, each with a value of the kind it prints.
void BM_FormatFixed(benchmark::State& state, double value, std::uint16_t width, std::uint16_t decimals) {
  const Real48 x = Real48::FromDouble(value);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kluven::FormatFixed(x, width, decimals));
  }
}
BENCHMARK_CAPTURE(BM_FormatFixed, seconds_10_6, 0.0123456, 10, 6);
BENCHMARK_CAPTURE(BM_FormatFixed, seconds_10_2, 19.99288, 10, 2);
BENCHMARK_CAPTURE(BM_FormatFixed, resolution_15_14, 0.99999999996, 15, 14);
// The slowest value of the format: the most powers of 5 to multiply in.
BENCHMARK_CAPTURE(BM_FormatFixed, smallest_15_14, 2.9387358770557188e-39, 15, 14);

// The baseline: a printf of a double with the same field.
void BM_SnprintfDouble(benchmark::State& state, double value, int width, int decimals) {
  char buffer[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK_CAPTURE(BM_SnprintfDouble, seconds_10_6, 0.0123456, 10, 6);
BENCHMARK_CAPTURE(BM_SnprintfDouble, seconds_10_2, 19.99288, 10, 2);
BENCHMARK_CAPTURE(BM_SnprintfDouble, resolution_15_14, 0.99999999996, 15, 14);

}  // namespace
