// Control of the simulated PC for tests and benchmarks.
#pragma once

#include <chrono>
#include <cstdint>

namespace kluven::pc {

enum class ClockSource {
  Host,     // the host's clock, 1193182 input clocks to each second it moves on
  Stepped,  // stands still until AdvanceClock
};

// Powers the machine on afresh at input clock 0 of the given clock: channel 0
// in mode 3 with divisor 65536 (loaded at clock 0), interrupts enabled, no
// interrupt pending, BIOS data area cleared but for video mode 3 with 80
// columns and the tick count (the local time of day with the host clock, 0
// with the stepped clock). The port-write hook is removed.
void ResetMachine(ClockSource source);

// The host clock behind ClockSource::Host: std::chrono::steady_clock unless a
// test puts another in its place (null puts the steady clock back). Takes
// effect at the next ResetMachine.
using HostClock = std::chrono::steady_clock::time_point (*)();
void SetHostClock(HostClock clock);

// Stepped clock only: lets exactly this many input clocks pass.
void AdvanceClock(std::uint64_t inputClocks);

// Input clocks since the last ResetMachine (or since power-on).
std::uint64_t CurrentInputClock();

// Three shortcuts: channel 0 reads its count in the state the timer library
// keeps it in (binary mode 2, divisor 65536) by a subtraction, a latched
// count read low then high byte takes a short path, and the accesses after
// the first of back-to-back accesses skip the power-on, hook and sync tests
// the first has made. With true, none is taken and every access takes the
// general path, so a test can hold the two side by side.
void UseGeneralModelOnly(bool generalOnly);

// Writes the 32-bit tick count at 6Ch, as the BIOS does when the time is set.
void SetTickCount(std::uint32_t ticks);
std::uint32_t TickCount();

// Called at the start of every WritePort, before the write takes effect, so a
// test can let time pass at a chosen point inside an operation (for instance
// at the counter-latch command). Null removes it.
using PortWriteHook = void (*)(std::uint16_t port, std::uint8_t value);
void SetPortWriteHook(PortWriteHook hook);

}  // namespace kluven::pc
