#include <chrono>

#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

namespace {

ClockSource CurrentClockSource = ClockSource::Host;
std::chrono::steady_clock::time_point HostClockOrigin;
std::uint64_t SteppedClock = 0;

constexpr std::uint64_t NanosecondsPerSecond = 1'000'000'000;

}  // namespace

void StartInputClock(ClockSource source) {
  CurrentClockSource = source;
  HostClockOrigin = std::chrono::steady_clock::now();
  SteppedClock = 0;
}

std::uint64_t ReadInputClock() {
  if (CurrentClockSource == ClockSource::Stepped) return SteppedClock;
  const auto since = std::chrono::steady_clock::now() - HostClockOrigin;
  const auto ns = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
  // Whole seconds and the rest apart, so the product stays within 64 bits for
  // any uptime and the conversion is exact: no drift, only the final floor.
  return ns / NanosecondsPerSecond * InputClockHz + ns % NanosecondsPerSecond * InputClockHz / NanosecondsPerSecond;
}

std::uint64_t CurrentInputClock() {
  EnsurePoweredOn();
  return ReadInputClock();
}

void DelayInputClocks(std::uint32_t clocks) {
  EnsurePoweredOn();
  if (CurrentClockSource == ClockSource::Stepped) {
    SteppedClock += clocks;
    return;
  }
  const std::uint64_t until = ReadInputClock() + clocks;
  while (ReadInputClock() < until) {
  }
}

void AdvanceClock(std::uint64_t inputClocks) {
  EnsurePoweredOn();
  SteppedClock += inputClocks;
}

}  // namespace kluven::pc
