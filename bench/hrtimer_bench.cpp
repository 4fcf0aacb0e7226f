// Cost of the interval timer's readings on the simulated PC with the host
// clock. A StartTimer/StopTimer pair well under one count (0.838 us) lets
// Overhead calibrate to 1 us.
#include <benchmark/benchmark.h>

#include <chrono>

#include "hrtimer/hrtimer.hpp"

namespace {

namespace hr = kluven::hrtimer;

void BM_ReadTimerHardware(benchmark::State& state) {
  hr::InitTimerLibrary();
  hr::TimerReading reading{};
  for (auto _ : state) {
    hr::ReadTimerHardware(reading);
    benchmark::DoNotOptimize(reading);
  }
  hr::RestoreTimerHardware();
}
BENCHMARK(BM_ReadTimerHardware);

void BM_StartStopPair(benchmark::State& state) {
  hr::InitTimerLibrary();
  for (auto _ : state) {
    hr::StartTimer(2);
    hr::StopTimer(2);
  }
  state.counters["Overhead_us"] = hr::Overhead;
  hr::RestoreTimerHardware();
}
BENCHMARK(BM_StartStopPair);

// The floor under a pair: its two readings take the host clock once each.
void BM_TwoHostClockReads(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    benchmark::DoNotOptimize(std::chrono::steady_clock::now());
  }
}
BENCHMARK(BM_TwoHostClockReads);

}  // namespace
