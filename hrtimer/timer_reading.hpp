// One reading of the interval timer, inline so that StartTimer and StopTimer
// take it without calling ReadTimerHardware, which is the same reading for
// the library's users: a reading's one call is then the sync at its first
// access, which reads the host clock.
#pragma once

#include <cstdint>

#include "hrtimer/hrtimer.hpp"
#include "pc/pc.hpp"

namespace kluven::hrtimer::detail {

inline constexpr std::uint8_t Channel0Latch = 0x00;

inline void TakeReading(TimerReading& reading) {
  // The latch comes before the tick word and both inside one interrupt-free
  // window, so the pair is consistent: a reload just before the latch shows
  // as a count near the top with the old tick word, its tick still pending.
  // The six accesses run back to back, well inside one input clock.
  const pc::BackToBackAccesses accesses;
  pc::DisableInterrupts();
  pc::WritePort(pc::TimerControlPort, Channel0Latch);
  const std::uint8_t low = pc::ReadPort(pc::TimerChannel0Port);
  const std::uint8_t high = pc::ReadPort(pc::TimerChannel0Port);
  reading.PitCount = static_cast<std::uint16_t>(high << 8 | low);
  reading.TickWord = pc::ReadBiosWord(pc::BiosTickCount);
  pc::EnableInterrupts();
}

}  // namespace kluven::hrtimer::detail
