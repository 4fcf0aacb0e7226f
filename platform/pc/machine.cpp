#include "machine_internal.hpp"

namespace kluven::pc {

void detail::PowerOnMachine() { ResetMachine(ClockSource::Host); }

void ResetMachine(ClockSource source) {
  MachinePoweredOn = true;
  StartInputClock(source);
  ResetInterrupts();
  ResetIntervalTimer();
  // As the BIOS sets it from the real-time clock at boot.
  ResetBiosDataArea(source == ClockSource::Host ? LocalTimeOfDayInTicks() : 0);
  SetPortWriteHook(nullptr);
}

}  // namespace kluven::pc
