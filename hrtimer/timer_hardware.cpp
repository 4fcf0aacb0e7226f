#include "hrtimer/hrtimer.hpp"
#include "hrtimer/timer_reading.hpp"
#include "pc/pc.hpp"

namespace kluven::hrtimer {

namespace {

constexpr std::uint8_t Channel0RateGenerator = 0x34;  // channel 0, low then high byte, mode 2, binary
constexpr std::uint8_t Channel0SquareWave = 0x36;     // the same in mode 3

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

void ReadTimerHardware(TimerReading& reading) { detail::TakeReading(reading); }

}  // namespace kluven::hrtimer
