#include "machine_internal.hpp"

namespace kluven::pc {

bool MachinePoweredOn = false;

void PowerOnMachine() { ResetMachine(ClockSource::Host); }

void ResetMachine(ClockSource source) {
  MachinePoweredOn = true;
  StartInputClock(source);
  ResetInterrupts();
  ResetIntervalTimer();
  // As the BIOS sets it from the real-time clock at boot.
  ResetBiosDataArea(source == ClockSource::Host ? LocalTimeOfDayInTicks() : 0);
  CurrentPortWriteHook = nullptr;
}

}  // namespace kluven::pc
