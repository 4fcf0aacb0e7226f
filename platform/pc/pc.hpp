// The simulated PC: the parts of the machine the programs touch, reached the
// way a real-mode program reaches them.
//
//   I/O ports       40h..43h are the interval timer (channel 0 data at 40h,
//                   control at 43h); channels 1 and 2 and every other port are
//                   not fitted: writes are ignored and reads give FFh.
//   BIOS data area  the 256 bytes at segment 40h; the tick count at 6Ch..6Fh,
//                   the midnight flag at 70h, the video mode at 49h.
//   interrupts      the processor's interrupt flag; the only interrupt source
//                   is the timer (IRQ 0) with the BIOS tick handler behind it.
//
// There is one machine per process. It powers on at the first access: channel
// 0 in mode 3 with divisor 65536, interrupts enabled, the tick count at the
// local time of day, video mode 3, and the host's monotonic clock as the
// timer's input clock. Tests drive it through pc/simulation.hpp.
#pragma once

#include <cstdint>

#include "pc/machine_state.hpp"

namespace kluven::pc {

inline constexpr std::uint32_t InputClockHz = 1193182;
inline constexpr std::uint32_t TicksPerDay = 1573040;  // 1800B0h

inline constexpr std::uint16_t TimerChannel0Port = 0x40;
inline constexpr std::uint16_t TimerControlPort = 0x43;

inline constexpr std::uint8_t BiosVideoMode = 0x49;
inline constexpr std::uint8_t BiosScreenColumns = 0x4A;
inline constexpr std::uint8_t BiosTickCount = 0x6C;
inline constexpr std::uint8_t BiosMidnightFlag = 0x70;

inline void WritePort(std::uint16_t port, std::uint8_t value);
inline std::uint8_t ReadPort(std::uint16_t port);

// Offsets are within segment 40h. A word is little-endian; the byte past the
// end of the area reads as 0.
inline std::uint8_t ReadBiosByte(std::uint8_t offset);
inline std::uint16_t ReadBiosWord(std::uint8_t offset);
void WriteBiosByte(std::uint8_t offset, std::uint8_t value);

inline void DisableInterrupts();
inline void EnableInterrupts();
inline bool InterruptsEnabled();

// A few accesses made back to back, as a short run of instructions makes
// them: while one of these lives, the accesses all take the input clock of the
// first of them, so the host clock is read once for the run instead of at
// every access. On this processor such a run takes a small part of one input
// clock (0.84 us), so its accesses nearly always fall between the same two
// clock edges anyway; taking them at one clock is what the machine shows
// then. A port-write hook and a delay let time pass on purpose, so after
// either the next access reads the clock afresh. The stepped clock is not
// affected.
class BackToBackAccesses {
 public:
  inline BackToBackAccesses();
  inline ~BackToBackAccesses();
  BackToBackAccesses(const BackToBackAccesses&) = delete;
  BackToBackAccesses& operator=(const BackToBackAccesses&) = delete;
};

// A processor delay loop: the input clock advances by at least this many
// clocks. The loop's time is the machine's own, added to its clock rather
// than waited for on the host's, which may stand still; with the stepped
// clock the wait steps it.
void DelayInputClocks(std::uint32_t clocks);

// The BIOS set-video-mode service: records the mode at 49h and the screen
// width at 4Ah. Bit 7 (keep the screen contents) is not stored.
void SetVideoMode(std::uint8_t mode);

// The accesses above are inline: their common paths are a few tests of the
// state in pc/machine_state.hpp, and the rest is called from there.

inline void WritePort(std::uint16_t port, std::uint8_t value) {
  detail::PrepareForPortWrite(port, value);
  if (port == TimerControlPort) {
    detail::WriteTimerControl(value);
  } else if (port == TimerChannel0Port) {
    detail::WriteTimerData(value);
  }
}

inline std::uint8_t ReadPort(std::uint16_t port) {
  // A read of channel 0 needs no power-on test of its own: before the first
  // access its latches are clear, as after power-on, and with them clear it
  // syncs the machine (which powers it on) before it looks at anything else.
  if (port == TimerChannel0Port) return detail::ReadTimerData();
  detail::EnsurePoweredOn();
  return 0xFF;  // nothing answers: the bus floats high
}

inline std::uint8_t ReadBiosByte(std::uint8_t offset) {
  detail::SyncIfInterruptsEnabled();
  return detail::BiosDataArea[offset];
}

inline std::uint16_t ReadBiosWord(std::uint8_t offset) {
  detail::SyncIfInterruptsEnabled();
  const std::uint8_t high = offset == 0xFF ? 0 : detail::BiosDataArea[offset + 1u];
  return static_cast<std::uint16_t>(detail::BiosDataArea[offset] | high << 8);
}

inline void DisableInterrupts() {
  detail::SyncMachine();
  detail::InterruptFlag = false;
}

inline void EnableInterrupts() {
  detail::SyncMachine();
  detail::InterruptFlag = true;
  if (detail::TimerInterruptPending) [[unlikely]] detail::ServePendingTimerInterrupt();
}

inline bool InterruptsEnabled() {
  detail::PrepareForAccess();
  return detail::InterruptFlag;
}

inline BackToBackAccesses::BackToBackAccesses() { ++detail::BackToBackDepth; }

inline BackToBackAccesses::~BackToBackAccesses() {
  if (--detail::BackToBackDepth == 0) detail::ForgetHeldInputClock();
}

}  // namespace kluven::pc
