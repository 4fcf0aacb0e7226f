#include <chrono>

#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

namespace {

ClockSource CurrentClockSource = ClockSource::Host;
std::chrono::steady_clock::time_point HostClockOrigin;
std::uint64_t SteppedClock = 0;

// Back-to-back accesses in progress (they may nest) and the host clock
// reading they share, once the first of them has taken it.
int BackToBackDepth = 0;
bool HeldReadingTaken = false;
std::uint64_t HeldReading = 0;

constexpr std::uint64_t NanosecondsPerSecond = 1'000'000'000;

std::uint64_t ReadHostInputClock() {
  const auto since = std::chrono::steady_clock::now() - HostClockOrigin;
  const auto ns = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
  // Whole seconds and the rest apart, so the product stays within 64 bits for
  // any uptime and the conversion is exact: no drift, only the final floor.
  return ns / NanosecondsPerSecond * InputClockHz + ns % NanosecondsPerSecond * InputClockHz / NanosecondsPerSecond;
}

}  // namespace

void StartInputClock(ClockSource source) {
  CurrentClockSource = source;
  HostClockOrigin = std::chrono::steady_clock::now();
  SteppedClock = 0;
  HeldReadingTaken = false;
}

std::uint64_t ReadInputClock() {
  if (CurrentClockSource == ClockSource::Stepped) return SteppedClock;
  if (BackToBackDepth == 0) return ReadHostInputClock();
  if (!HeldReadingTaken) {
    HeldReading = ReadHostInputClock();
    HeldReadingTaken = true;
  }
  return HeldReading;
}

void ForgetHeldInputClock() { HeldReadingTaken = false; }

BackToBackAccesses::BackToBackAccesses() { ++BackToBackDepth; }

BackToBackAccesses::~BackToBackAccesses() {
  if (--BackToBackDepth == 0) HeldReadingTaken = false;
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
  const std::uint64_t until = ReadHostInputClock() + clocks;
  while (ReadHostInputClock() < until) {
  }
  ForgetHeldInputClock();
}

void AdvanceClock(std::uint64_t inputClocks) {
  EnsurePoweredOn();
  SteppedClock += inputClocks;
}

}  // namespace kluven::pc
