#include <chrono>

#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

namespace {

ClockSource CurrentClockSource = ClockSource::Host;
std::chrono::steady_clock::time_point HostClockOrigin;
std::uint64_t SteppedClock = 0;

int BackToBackDepth = 0;  // back-to-back accesses in progress; they may nest

constexpr std::uint64_t NanosecondsPerSecond = 1'000'000'000;

// The whole second since the origin that the host clock was last read in,
// and its input clocks: a reading in the same second converts only the rest.
std::uint64_t ConvertedSecondNs = 0;
std::uint64_t ConvertedSecondClocks = 0;

std::uint64_t ReadHostInputClock() {
  const auto since = std::chrono::steady_clock::now() - HostClockOrigin;
  const auto ns = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
  // Whole seconds and the rest apart, so the product stays within 64 bits for
  // any uptime and the conversion is exact: no drift, only the final floor.
  // A reading before the converted second (a new origin) wraps to a large
  // rest and converts its second afresh too.
  std::uint64_t rest = ns - ConvertedSecondNs;
  if (rest >= NanosecondsPerSecond) {
    const std::uint64_t seconds = ns / NanosecondsPerSecond;
    ConvertedSecondNs = seconds * NanosecondsPerSecond;
    ConvertedSecondClocks = seconds * InputClockHz;
    rest = ns - ConvertedSecondNs;
  }
  return ConvertedSecondClocks + rest * InputClockHz / NanosecondsPerSecond;
}

}  // namespace

bool HeldReadingTaken = false;
std::uint64_t HeldReading = 0;

void StartInputClock(ClockSource source) {
  CurrentClockSource = source;
  HostClockOrigin = std::chrono::steady_clock::now();
  SteppedClock = 0;
  HeldReadingTaken = false;
}

std::uint64_t ReadInputClockAfresh() {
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
