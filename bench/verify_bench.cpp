// kluven_verify's cost per argument on one core, per function and method: the
// project's function over consecutive arguments of a binade, the reference
// alone, and the whole unit check (both), in interleaved rounds:
//   build/test/bench/verify_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "verify/check/check_unit.hpp"
#include "verify/reference/reference.hpp"

namespace {

using namespace kluven::verify;

struct Region {
  Function fn;
  int sign;
  int exponent;
};

// A binade of each function that the kernel's arguments fall in, and huge
// arguments of sin and cos, which the rotation steps (at both ends of its
// binades: MPFR's restarts cost more for larger arguments).
constexpr Region kRegions[] = {
    {Function::kLn, 1, 3},  {Function::kExp, 1, 1},  {Function::kArctan, 1, 3},  {Function::kSin, 1, 0},
    {Function::kCos, 1, 0}, {Function::kSin, 1, 60}, {Function::kCos, 1, 10}, {Function::kSin, 1, 126},
};

constexpr int kSliceBits = 16;
constexpr std::uint64_t kArguments = std::uint64_t{1} << kSliceBits;

void Project(benchmark::State& state) {
  const Region r = kRegions[state.range(0)];
  const FunctionUnderTest f = ProjectFunction(r.fn);
  const double base = Argument(r.sign, r.exponent, 0);  // arguments base + m step, as CheckUnit makes them
  const double step = r.sign * std::ldexp(1.0, r.exponent - kFractionBits);
  std::uint64_t slice = 100;
  for (auto _ : state) {
    const std::uint64_t m0 = (slice++) << kSliceBits;
    double sum = 0;
    for (std::uint64_t i = 0; i < kArguments; ++i) {
      sum += f(base + static_cast<double>(m0 + i) * step);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kArguments));
}

void ReferenceAlone(benchmark::State& state) {
  const Region r = kRegions[state.range(0)];
  const Binade binade = *FindBinade(r.fn, r.sign, r.exponent);
  Reference reference(r.fn, r.sign, r.exponent, binade.method, 0x1p-30);
  std::vector<ReferenceValue> values(kArguments);
  std::uint64_t slice = 100;
  for (auto _ : state) {
    reference.Compute((slice++) << kSliceBits, kArguments, values.data());
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kArguments));
}

void WholeUnit(benchmark::State& state) {
  const Region r = kRegions[state.range(0)];
  std::uint64_t slice = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CheckUnit({r.fn, r.sign, r.exponent, slice++}, {kSliceBits, -30, {}}));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kArguments));
}

void Regions(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kRegions)); ++i) {
    b->Arg(i);
  }
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

// Names: /0 ln [8, 16), /1 exp [2, 4), /2 arctan [8, 16), /3 sin [1, 2), /4 cos [1, 2),
// /5 sin [2^60, 2^61), /6 cos [2^10, 2^11), /7 sin [2^126, 2^127) by rotation.
BENCHMARK(Project)->Apply(Regions);
BENCHMARK(ReferenceAlone)->Apply(Regions);
BENCHMARK(WholeUnit)->Apply(Regions);
