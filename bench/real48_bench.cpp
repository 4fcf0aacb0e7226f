// The 48-bit real against double and MPFR: one 2500-iteration kernel in
// each, and every Real48 operation and maths function on its own.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>

#include "kernel/kernel.hpp"
#include "mpfr_kernel.hpp"
#include "real48/real48.hpp"

namespace {

using kluven::Real48;

void BM_KernelReal48(benchmark::State& state) {
  for (auto _ : state) {
    Real48 start(1);
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(kluven::RunKernel(2500, start, kluven::Tangent));
  }
}
BENCHMARK(BM_KernelReal48)->Unit(benchmark::kMicrosecond);

void BM_KernelDouble(benchmark::State& state) {
  for (auto _ : state) {
    double start = 1.0;
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(kluven::RunKernel(2500, start, kluven::Tangent));
  }
}
BENCHMARK(BM_KernelDouble)->Unit(benchmark::kMicrosecond);

void BM_KernelMpfr40(benchmark::State& state) {
  Mpfr40Kernel kernel;
  for (auto _ : state) {
    kernel.Restart();
    for (int i = 0; i < 2500; ++i) {
      kernel.Step();
    }
    benchmark::DoNotOptimize(kernel.Accumulator());
  }
}
BENCHMARK(BM_KernelMpfr40)->Unit(benchmark::kMicrosecond);

// Operands from the kernel's ranges, cut to 40 bits.
constexpr std::size_t kOperandCount = 1024;
constexpr std::int64_t kOperandsPerPass = 1024;

std::array<Real48, kOperandCount> Operands(double low, double high, unsigned seed) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> uniform(low, high);
  std::array<Real48, kOperandCount> values{};
  for (Real48& v : values) {
    v = Real48::FromDouble(uniform(engine));
  }
  return values;
}

template <typename Op>
void RunBinary(benchmark::State& state, Op op, double low, double high) {
  const auto a = Operands(low, high, 1);
  const auto b = Operands(low, high, 2);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kOperandCount; ++i) {
      benchmark::DoNotOptimize(op(a[i], b[i]));
    }
  }
  state.SetItemsProcessed(state.iterations() * kOperandsPerPass);
}

void BM_Real48Add(benchmark::State& state) {
  RunBinary(
      state, [](Real48 x, Real48 y) { return x + y; }, 1, 2501);
}
void BM_Real48Subtract(benchmark::State& state) {
  RunBinary(
      state, [](Real48 x, Real48 y) { return x - y; }, 1, 2501);
}
void BM_Real48Multiply(benchmark::State& state) {
  RunBinary(
      state, [](Real48 x, Real48 y) { return x * y; }, 1, 2501);
}
void BM_Real48Divide(benchmark::State& state) {
  RunBinary(
      state, [](Real48 x, Real48 y) { return x / y; }, 0.0004, 1);
}
BENCHMARK(BM_Real48Add);
BENCHMARK(BM_Real48Subtract);
BENCHMARK(BM_Real48Multiply);
BENCHMARK(BM_Real48Divide);

template <typename Fn>
void RunUnary(benchmark::State& state, Fn fn, double low, double high) {
  const auto a = Operands(low, high, 3);
  for (auto _ : state) {
    for (const Real48 x : a) {
      benchmark::DoNotOptimize(fn(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * kOperandsPerPass);
}

// Arguments as the kernel gives them; the functions are called directly, as
// the kernel calls them.
void BM_Real48Sqrt(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return sqrt(x); }, 1, 2501.0 * 2501.0);
}
void BM_Real48Ln(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return ln(x); }, 1, 2501);
}
void BM_Real48Exp(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return exp(x); }, 0, 7.83);
}
void BM_Real48Arctan(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return arctan(x); }, 1, 2501);
}
void BM_Real48Sin(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return sin(x); }, 0.785, 1.5704);
}
void BM_Real48Cos(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return cos(x); }, 0.785, 1.5704);
}
// Huge arguments take the long argument reduction.
void BM_Real48SinHuge(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return sin(x); }, 1e30, 1e38);
}
BENCHMARK(BM_Real48Sqrt);
BENCHMARK(BM_Real48Ln);
BENCHMARK(BM_Real48Exp);
BENCHMARK(BM_Real48Arctan);
BENCHMARK(BM_Real48Sin);
BENCHMARK(BM_Real48Cos);
BENCHMARK(BM_Real48SinHuge);

// The same loops in double with the host's functions, for comparison.
void BM_DoubleLn(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return std::log(x.ToDouble()); }, 1, 2501);
}
void BM_DoubleSin(benchmark::State& state) {
  RunUnary(
      state, [](Real48 x) { return std::sin(x.ToDouble()); }, 0.785, 1.5704);
}
BENCHMARK(BM_DoubleLn);
BENCHMARK(BM_DoubleSin);

}  // namespace
