// The tick stopwatch: one stopwatch on the BIOS tick count at 0040:006C.
//
// Its resolution is one tick, 86400/1573040 seconds (about 54.9 ms); it does
// not touch the interval timer. TickStopwatch(0) starts an interval,
// TickStopwatch(1) ends it and leaves its length in seconds in
// ElapsedSeconds. One passage of midnight (the BIOS restarts the count from
// 0) is corrected; an interval of a day or more is reported modulo one day.
//
// The state is program-global and exists once.
#pragma once

#include "real48/real48.hpp"

#include <cstdint>

namespace kluven::tickwatch {

// One reading of bits 0-23 of the tick count. The top byte is never read:
// the count restarts at 1573040 (1800B0h), which fits in 24 bits.
struct TickSample {
  std::uint16_t ZeroWord;  // written 0 with every reading; not read
  std::uint8_t TickLow;    // 0040:006C
  std::uint8_t TickMid;    // 0040:006D
  std::uint8_t TickHigh;   // 0040:006E
};

inline constexpr std::uint8_t StartMode = 0;
inline constexpr std::uint8_t StopMode = 1;

// Module state.
extern bool NeedsInit;          // true at program load
extern Real48 TicksPerDay;      // 1573040, set by the set-up
extern Real48 TicksPerSecond;   // TicksPerDay / 86400, set by the set-up
extern TickSample StartSample;  // taken by each start
extern TickSample StopSample;   // taken by each stop
extern Real48 StartTicks;       // set by each stop
extern Real48 StopTicks;        // set by each stop; one day added when midnight passed
extern Real48 ElapsedSeconds;   // 0 after a start; the interval after a stop

// Copies the three low bytes of the tick count with interrupts disabled, so
// that no update of the count falls between them; enables interrupts after.
void ReadTickCount(TickSample& sample);

// (TickHigh * 256 + TickMid) * 256 + TickLow, exact.
Real48 TicksToReal(TickSample sample);

// The one-time set-up of TicksPerDay and TicksPerSecond.
void InitTickStopwatch();

// Mode 0 starts, mode 1 stops; any other mode does nothing. The start reads
// the count as its last step and the stop as its first, so the stopwatch's
// own work lies outside the interval.
void TickStopwatch(std::uint8_t mode);

}  // namespace kluven::tickwatch
