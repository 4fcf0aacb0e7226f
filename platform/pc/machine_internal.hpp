// How the parts of the simulated PC reach one another. Not for users of the
// machine: they include pc/pc.hpp and pc/simulation.hpp.
#pragma once

#include <cstdint>

#include "pc/machine_state.hpp"
#include "pc/simulation.hpp"

namespace kluven::pc {

// The parts share the state and the common paths in pc/machine_state.hpp.
using namespace detail;

// Set by UseGeneralModelOnly: no shortcut is taken.
inline bool GeneralModelOnly = false;

// The input clock. Back-to-back accesses share one host clock reading once
// the first of them has taken it; till then a read takes the present.
void StartInputClock(ClockSource source);
std::uint64_t ReadInputClockAfresh();  // no reading held
inline std::uint64_t ReadInputClock() { return HeldReadingTaken ? HeldReading : ReadInputClockAfresh(); }

// Brings the machine up to `now`, a clock past the last sync.
std::uint64_t SyncMachineTo(std::uint64_t now);
void ResetInterrupts();

// Interval timer channel 0. AdvanceIntervalTimer moves its state to `now`
// and answers how many rising edges its output gave since the last call.
void ResetIntervalTimer();
std::uint64_t AdvanceIntervalTimer(std::uint64_t now);

// BIOS.
void ResetBiosDataArea(std::uint32_t tickCount);
void RunTimerTickHandler(std::uint64_t interrupts);
std::uint32_t LocalTimeOfDayInTicks();

}  // namespace kluven::pc
