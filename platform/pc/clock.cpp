#include <chrono>

#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

namespace {

using Nanoseconds = std::chrono::nanoseconds;

ClockSource CurrentClockSource = ClockSource::Host;
HostClock ReplacementHostClock = nullptr;
std::uint64_t SteppedClock = 0;

constexpr std::uint64_t NanosecondsPerSecond = 1'000'000'000;

// The machine's time is the sum of the host clock's forward steps since the
// reset, plus the delays. A host clock can stall or be set back (a clock
// shifted under the process, a virtual machine moved to another host): a
// reading earlier than the last counts as no time passed, and the next step
// is taken from it. So the machine's time never runs back or leaps, whatever
// the host clock does.
std::chrono::steady_clock::time_point LastHostReading;
std::uint64_t MachineNs = 0;

// The whole second of MachineNs last converted and its input clocks: a
// reading in the same second converts only the rest.
std::uint64_t ConvertedSecondNs = 0;
std::uint64_t ConvertedSecondClocks = 0;

// The input clock at the last conversion, and the least MachineNs at which it
// is one more. Readings come far closer together than the 838 ns of a clock,
// and MachineNs only grows: most find the same clock and need no arithmetic.
std::uint64_t ConvertedClock = 0;
std::uint64_t NextClockNs = 0;

std::chrono::steady_clock::time_point ReadHostClock() {
  return ReplacementHostClock != nullptr ? ReplacementHostClock() : std::chrono::steady_clock::now();
}

std::uint64_t MachineNsToInputClocks() {
  if (MachineNs < NextClockNs) return ConvertedClock;
  // Whole seconds and the rest apart, so the product stays within 64 bits for
  // any uptime and the conversion is exact: no drift, only the final floor.
  std::uint64_t rest = MachineNs - ConvertedSecondNs;
  if (rest >= NanosecondsPerSecond) {
    const std::uint64_t seconds = MachineNs / NanosecondsPerSecond;
    ConvertedSecondNs = seconds * NanosecondsPerSecond;
    ConvertedSecondClocks = seconds * InputClockHz;
    rest = MachineNs - ConvertedSecondNs;
  }
  const std::uint64_t clocksInSecond = rest * InputClockHz / NanosecondsPerSecond;
  ConvertedClock = ConvertedSecondClocks + clocksInSecond;
  // The least r with floor(r * Hz / 10^9) past clocksInSecond.
  NextClockNs = ConvertedSecondNs + ((clocksInSecond + 1) * NanosecondsPerSecond + InputClockHz - 1) / InputClockHz;
  return ConvertedClock;
}

std::uint64_t ReadHostInputClock() {
  const auto reading = ReadHostClock();
  const auto step = std::chrono::duration_cast<Nanoseconds>(reading - LastHostReading).count();
  LastHostReading = reading;
  if (step > 0) MachineNs += static_cast<std::uint64_t>(step);
  return MachineNsToInputClocks();
}

}  // namespace

void SetHostClock(HostClock clock) { ReplacementHostClock = clock; }

void StartInputClock(ClockSource source) {
  CurrentClockSource = source;
  LastHostReading = ReadHostClock();
  MachineNs = 0;
  ConvertedSecondNs = 0;
  ConvertedSecondClocks = 0;
  ConvertedClock = 0;
  NextClockNs = 0;
  SteppedClock = 0;
  ForgetHeldInputClock();
}

std::uint64_t ReadInputClockAfresh() {
  if (CurrentClockSource == ClockSource::Stepped) return SteppedClock;
  const std::uint64_t now = ReadHostInputClock();
  HeldReading = now;
  HeldReadingTaken = BackToBackDepth != 0;
  return now;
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
  // The processor's loop is machine time, not a wait on the host clock,
  // which may stand still: the delay's nanoseconds, rounded up, join the
  // machine's time, so the input clock has advanced by at least `clocks`.
  MachineNs += (std::uint64_t{clocks} * NanosecondsPerSecond + InputClockHz - 1) / InputClockHz;
  ForgetHeldInputClock();
}

void AdvanceClock(std::uint64_t inputClocks) {
  EnsurePoweredOn();
  SteppedClock += inputClocks;
}

}  // namespace kluven::pc
