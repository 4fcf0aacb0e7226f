// How the parts of the simulated PC reach one another. Not for users of the
// machine: they include pc/pc.hpp and pc/simulation.hpp.
#pragma once

#include <cstdint>

#include "pc/simulation.hpp"

namespace kluven::pc {

// Power-on happens at the first access of any kind.
extern bool MachinePoweredOn;
void PowerOnMachine();
inline void EnsurePoweredOn() {
  if (!MachinePoweredOn) PowerOnMachine();
}

// The input clock. Back-to-back accesses share one host clock reading once
// the first of them has taken it; that much is inline, as every access asks.
void StartInputClock(ClockSource source);
extern bool HeldReadingTaken;
extern std::uint64_t HeldReading;
std::uint64_t ReadInputClockAfresh();
inline std::uint64_t ReadInputClock() { return HeldReadingTaken ? HeldReading : ReadInputClockAfresh(); }
// Within back-to-back accesses, makes the next clock read take the present.
void ForgetHeldInputClock();
// True once a sync has brought the machine up to the held reading, until the
// reading is forgotten: till then a sync has nothing to do.
extern bool SyncedToHeldReading;

// Brings the lazily modelled parts up to the present: the timer's interrupt
// edges since the last call are served now, or left pending while interrupts
// are disabled. Returns the present input clock. Back-to-back accesses mostly
// find the machine there already, so that test is inline.
extern std::uint64_t LastSyncedClock;
std::uint64_t SyncMachineTo(std::uint64_t now);
inline std::uint64_t SyncMachine() {
  if (SyncedToHeldReading) return LastSyncedClock;
  EnsurePoweredOn();
  const std::uint64_t now = ReadInputClock();
  // The machine's time never runs back, and the timer has been brought up
  // to the last sync already.
  const std::uint64_t synced = now <= LastSyncedClock ? LastSyncedClock : SyncMachineTo(now);
  SyncedToHeldReading = HeldReadingTaken;
  return synced;
}
void ResetInterrupts();

// Interval timer channel 0. AdvanceIntervalTimer moves its state to `now`
// and answers how many rising edges its output gave since the last call.
void ResetIntervalTimer();
std::uint64_t AdvanceIntervalTimer(std::uint64_t now);
void WriteTimerControl(std::uint8_t value);
void WriteTimerData(std::uint8_t value);
std::uint8_t ReadTimerData();

// BIOS.
void ResetBiosDataArea(std::uint32_t tickCount);
void RunTimerTickHandler(std::uint64_t interrupts);
std::uint32_t LocalTimeOfDayInTicks();
extern PortWriteHook CurrentPortWriteHook;

}  // namespace kluven::pc
