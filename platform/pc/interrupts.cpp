// The interrupt flag and IRQ 0. The interrupt controller holds one request per
// line: edges that come while interrupts are disabled leave a single pending
// interrupt, served as soon as they are enabled again.
#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

void ResetInterrupts() {
  InterruptFlag = true;
  TimerInterruptPending = false;
  LastSyncedClock = 0;
}

std::uint64_t SyncMachineTo(std::uint64_t now) {
  LastSyncedClock = now;
  const std::uint64_t edges = AdvanceIntervalTimer(now);
  if (edges != 0) {
    // While enabled, every edge is served when it comes; nothing in between
    // could have looked, so serving them together now is the same.
    if (InterruptFlag) {
      RunTimerTickHandler(edges);
    } else {
      TimerInterruptPending = true;
    }
  }
  return now;
}

std::uint64_t detail::SyncMachineAfresh() {
  EnsurePoweredOn();
  const std::uint64_t now = ReadInputClock();
  // The machine's time never runs back, and the timer has been brought up
  // to the last sync already.
  const std::uint64_t synced = now <= LastSyncedClock ? LastSyncedClock : SyncMachineTo(now);
  SyncedToHeldReading = HeldReadingTaken && !PortWriteHookSet && !GeneralModelOnly;
  return synced;
}

void detail::ServePendingTimerInterrupt() {
  TimerInterruptPending = false;
  RunTimerTickHandler(1);
}

}  // namespace kluven::pc
