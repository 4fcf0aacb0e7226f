// The part of the simulated PC's state that the common paths of the accesses
// touch, and those paths. They are inline so that a run of accesses in the
// caller (a timer reading: interrupts off, counter latch, two data reads, the
// tick word, interrupts on) compiles to a few loads, tests and stores with no
// call but the one host clock reading. Everything else is the general model in
// the .cpp files, which the paths here call. Not for users of the machine:
// pc/pc.hpp's functions are the way in.
#pragma once

#include <array>
#include <cstdint>

namespace kluven::pc::detail {

// Power-on happens at the first access of any kind.
inline bool MachinePoweredOn = false;
void PowerOnMachine();
inline void EnsurePoweredOn() {
  if (!MachinePoweredOn) [[unlikely]] PowerOnMachine();
}

// Set while a test's port-write hook is installed; the hook itself is kept
// with the ports.
inline bool PortWriteHookSet = false;

// The input clock. Back-to-back accesses share one host clock reading once
// the first of them has taken it; forgetting it makes the next read take the
// present.
inline int BackToBackDepth = 0;  // back-to-back accesses in progress; they may nest
inline bool HeldReadingTaken = false;
inline std::uint64_t HeldReading = 0;
// True once a sync has brought the machine up to the held reading, until the
// reading is forgotten: till then a sync has nothing to do. Never set while a
// port-write hook is installed, which lets time pass at every write (nor
// while a test asks for the general paths only); so while it is set an access
// needs no other test: the machine is on and no hook runs.
inline bool SyncedToHeldReading = false;
inline void ForgetHeldInputClock() {
  HeldReadingTaken = false;
  SyncedToHeldReading = false;
}

// Brings the lazily modelled parts up to the present: the timer's interrupt
// edges since the last sync are served now, or left pending while interrupts
// are disabled. Returns the present input clock. Within back-to-back accesses
// all but the first find the machine there already.
inline std::uint64_t LastSyncedClock = 0;
std::uint64_t SyncMachineAfresh();
inline std::uint64_t SyncMachine() { return SyncedToHeldReading ? LastSyncedClock : SyncMachineAfresh(); }

// What an access does before it takes effect: power the machine on at the
// first, and for a port write run the hook.
inline void PrepareForAccess() {
  if (!SyncedToHeldReading) [[unlikely]] EnsurePoweredOn();
}
void PrepareForPortWriteAfresh(std::uint16_t port, std::uint8_t value);
inline void PrepareForPortWrite(std::uint16_t port, std::uint8_t value) {
  if (!SyncedToHeldReading) [[unlikely]] PrepareForPortWriteAfresh(port, value);
}

// The processor's interrupt flag and the interrupt controller's one request
// for IRQ 0.
inline bool InterruptFlag = true;
inline bool TimerInterruptPending = false;
void ServePendingTimerInterrupt();

// Channel 0 of the interval timer: what a counter latch and a data read use.
// The rest of its state, and the general model, are in interval_timer.cpp.
enum AccessMode : std::uint8_t { LowByteOnly = 1, HighByteOnly = 2, LowThenHigh = 3 };
inline AccessMode Access = LowThenHigh;
inline bool ReadHighNext = false;
inline bool CountLatched = false;
inline std::uint16_t LatchedCount = 0;
inline bool StatusLatched = false;
inline std::uint8_t LatchedStatus = 0;
inline std::uint64_t LoadedAt = 0;  // L: the count loaded shows at clock L, the first decrement at L + 1

// The state the timer library keeps channel 0 in: a binary rate generator
// dividing by 65536, counting. From L on its count falls by one per clock
// from 65536 (shown as 0), so the count shown at clock t is (L - t) mod 2^16:
// a subtraction instead of the general model's switch. A new count waiting
// for the reload changes nothing before it, and the reload, when it comes,
// changes the programming. Found whenever the programming changes: the clock
// from which the shortcut holds, L in that state and never in any other (the
// machine's clock stays below 2^64 - 1, where a count loaded would wrap L).
inline constexpr std::uint64_t NeverClock = ~std::uint64_t{0};
inline std::uint64_t PlainRateGeneratorFrom = NeverClock;
std::uint16_t CountShownByGeneralModel(std::uint64_t now);

inline std::uint16_t CountShown(std::uint64_t now) {
  if (now >= PlainRateGeneratorFrom) [[likely]] return static_cast<std::uint16_t>(LoadedAt - now);
  return CountShownByGeneralModel(now);
}

inline void LatchCount(std::uint64_t now) {
  // A second latch before the first has been read is ignored.
  if (CountLatched) [[unlikely]] return;
  LatchedCount = CountShown(now);
  CountLatched = true;
}

// Every control word but channel 0's counter latch: read-back, the channels
// not modelled, a new programming.
void WriteOtherTimerControl(std::uint8_t value, std::uint64_t now);

inline void WriteTimerControl(std::uint8_t value) {
  const std::uint64_t now = SyncMachine();
  // Channel 0 (bits 7-6) and access 0 (bits 5-4): the counter latch command.
  if (value >> 4 == 0) {
    LatchCount(now);
    return;
  }
  WriteOtherTimerControl(value, now);
}

void WriteTimerData(std::uint8_t value);

// A count read low byte then high byte: the bytes alternate, and the high
// one ends a latch.
inline std::uint8_t NextByteOfTwo(std::uint16_t value) {
  if (!ReadHighNext) {
    ReadHighNext = true;
    return static_cast<std::uint8_t>(value & 0xFF);
  }
  ReadHighNext = false;
  CountLatched = false;
  return static_cast<std::uint8_t>(value >> 8);
}

// Access is low then high byte, and no test asks for the general paths only:
// found whenever the programming changes.
inline bool LowThenHighShortcut = true;
std::uint8_t ReadTimerDataInGeneral();

inline std::uint8_t ReadTimerData() {
  // The timer library's reads, a latched count in two bytes: the general
  // path's steps under that condition.
  if (CountLatched && !StatusLatched && LowThenHighShortcut) [[likely]] return NextByteOfTwo(LatchedCount);
  return ReadTimerDataInGeneral();
}

// The 256 bytes of the BIOS data area at segment 40h.
inline std::array<std::uint8_t, 256> BiosDataArea{};

// The BIOS data area can change only by the tick interrupt, and none is
// served while interrupts are disabled: then there is nothing to bring up to
// date, nor when the machine is synced to the held reading already.
inline void SyncIfInterruptsEnabled() {
  if (SyncedToHeldReading) return;
  EnsurePoweredOn();
  if (InterruptFlag) SyncMachine();
}

}  // namespace kluven::pc::detail
