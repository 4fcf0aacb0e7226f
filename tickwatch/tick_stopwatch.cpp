/*
 * Holds the stopwatch's state and turns a start and a stop sample into seconds. A start has to
 * come before the first stop, as only a start runs the set-up that gives TicksPerSecond its value.
 */
#include "tickwatch/tickwatch.hpp"

namespace kluven::tickwatch {

bool NeedsInit = true;
Real48 TicksPerDay;
Real48 TicksPerSecond;
TickSample StartSample;
TickSample StopSample;
Real48 StartTicks;
Real48 StopTicks;
Real48 ElapsedSeconds;

void InitTickStopwatch() {
  NeedsInit = false;
  TicksPerDay = Real48(1573040);
  TicksPerSecond = TicksPerDay / Real48(86400);
}

void TickStopwatch(std::uint8_t mode) {
  if (mode == StartMode) {
    if (NeedsInit) {
      InitTickStopwatch();
    }
    ElapsedSeconds = Real48(0);
    ReadTickCount(StartSample);
  } else if (mode == StopMode) {
    ReadTickCount(StopSample);
    StartTicks = TicksToReal(StartSample);
    StopTicks = TicksToReal(StopSample);
    // A smaller stop count means the count restarted in between: 1572940 to 264 becomes 1573304 -
    // 1572940 = 364 ticks.
    if (StopTicks < StartTicks) {
      StopTicks = StopTicks + TicksPerDay;
    }
    ElapsedSeconds = (StopTicks - StartTicks) / TicksPerSecond;
  }
}

}  // namespace kluven::tickwatch
