#include "hrtimer/hrtimer.hpp"
#include "pc/pc.hpp"

namespace kluven::hrtimer {

namespace {

constexpr std::uint8_t Channel0RateGenerator = 0x34;  // channel 0, low then high byte, mode 2, binary
constexpr std::uint8_t Channel0SquareWave = 0x36;     // the same in mode 3
constexpr std::uint8_t Channel0Latch = 0x00;

void ProgramChannel0(std::uint8_t controlWord) {
  pc::WritePort(pc::TimerControlPort, controlWord);
  // Divisor 0 stands for 65536: one reload per BIOS tick, as the BIOS has it.
  pc::WritePort(pc::TimerChannel0Port, 0x00);
  pc::WritePort(pc::TimerChannel0Port, 0x00);
  // The channel stands still from the control word until the input clock
  // after the count, and this processor can latch within that clock: a
  // calibration pair around the load would measure the stopped count as a
  // stretch. Let the count take effect first (at most 0.84 us).
  pc::DelayInputClocks(1);
}

}  // namespace

void SetTimerHardware() { ProgramChannel0(Channel0RateGenerator); }

void RestoreTimerHardware() { ProgramChannel0(Channel0SquareWave); }

void ReadTimerHardware(TimerReading& reading) {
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

}  // namespace kluven::hrtimer
