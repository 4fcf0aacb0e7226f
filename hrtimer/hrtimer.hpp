// Interval timers with microsecond resolution: one hundred numbered timers
// that add up the time between StartTimer(n) and StopTimer(n).
//
// Channel 0 of the interval timer runs as a rate generator with divisor 65536,
// so its count falls by one per input clock (0.8381 us) and each reload is one
// BIOS tick (54925 us). A reading pairs the latched count with the low word of
// the tick count; two readings give the time between them.
//
// Call InitTimerLibrary before the first StartTimer and RestoreTimerHardware
// when timing is over; nothing does either by itself.
//
// Built in two revisions from one source, chosen by KLUVEN_HRTIMER_REVISION:
// kluven::hrtimer is revision 2, kluven::hrtimer_rev1 lacks the reserved
// flags and areas and the BIOS report settings.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifndef KLUVEN_HRTIMER_REVISION
#error "KLUVEN_HRTIMER_REVISION is set by the kluven::hrtimer and kluven::hrtimer_rev1 targets"
#endif

namespace kluven::hrtimer {

inline constexpr int Revision = KLUVEN_HRTIMER_REVISION;

struct TimerReading {
  std::uint16_t PitCount;  // latched channel-0 count; the channel counts down, 65536 reads as 0
  std::uint16_t TickWord;  // low word of the BIOS tick count

  friend bool operator==(const TimerReading&, const TimerReading&) = default;
};

using TimerNumber = std::int16_t;
inline constexpr TimerNumber MaxTimers = 100;

// An 8-bit length and up to Width characters.
template <std::size_t Width>
struct LengthPrefixedString {
  static_assert(Width <= 255);
  std::uint8_t Length;
  std::array<char, Width> Text;
};

// Keeps the first Width characters of a longer text.
template <std::size_t Width>
void AssignText(LengthPrefixedString<Width>& target, std::string_view text) {
  const std::size_t length = std::min(text.size(), Width);
  std::copy_n(text.begin(), length, target.Text.begin());
  target.Length = static_cast<std::uint8_t>(length);
}

template <std::size_t Width>
std::string_view TextOf(const LengthPrefixedString<Width>& s) {
  return {s.Text.data(), s.Length};
}

// Indexed by timer number 1..MaxTimers; element 0 is not used.
template <typename T>
using TimerTable = std::array<T, MaxTimers + 1>;

using TimerNameText = LengthPrefixedString<20>;
using FileNameText = LengthPrefixedString<66>;
using TitleText = LengthPrefixedString<80>;

// The library's state. Nothing has a defined value until InitTimerLibrary.
extern TimerNumber MaxTimerUsed;  // highest number given to StartTimer
extern std::uint16_t Overhead;    // microseconds of one StartTimer/StopTimer pair
extern TimerTable<std::int32_t> TimerCount;
extern TimerTable<std::int32_t> TimerTotal;  // microseconds
extern TimerTable<TimerNameText> TimerName;
extern TimerTable<TimerReading> StartReading;
extern TimerTable<TimerReading> StopReading;
#if KLUVEN_HRTIMER_REVISION >= 2
extern std::uint8_t ReservedFlag1;
extern std::uint8_t ReservedFlag2;
extern std::array<std::uint8_t, 4198> ReservedArea1;
extern std::uint8_t ReservedFlag3;
extern std::uint8_t ReservedFlag4;
extern std::array<std::uint8_t, 4198> ReservedArea2;
#endif
// Report settings; no operation of the library reads them.
extern FileNameText ProfileFileName;
extern TitleText ProfileTitle;
#if KLUVEN_HRTIMER_REVISION >= 2
extern FileNameText BiosFileName;
extern TitleText BiosTitle;
#endif

// Channel 0 to rate-generator mode (2), divisor 65536.
void SetTimerHardware();
// One reading, taken with interrupts disabled; they are enabled on return
// whatever they were on entry.
void ReadTimerHardware(TimerReading& reading);
// Channel 0 back to the BIOS's square-wave mode (3), divisor 65536.
void RestoreTimerHardware();

// Numbers outside 1..MaxTimers are ignored.
void StartTimer(TimerNumber n);
void StopTimer(TimerNumber n);
// Outside 1..MaxTimers both answers are 0.
void ReadTimer(TimerNumber n, std::int32_t& count, std::int32_t& total);

// Microseconds from start to stop less Overhead, never negative. A stretch of
// 2^31 us (39099 ticks) or more wraps and reads as 0.
// By reference, as a reading just stored in halves is read back in halves:
// a whole load of it would wait for both stores to retire.
std::int32_t ElapsedMicroseconds(const TimerReading& start, const TimerReading& stop);

// SetTimerHardware, then CalibrateTimers.
void InitTimerLibrary();
// Measures Overhead and clears every timer and setting; leaves the channel's
// mode alone.
void CalibrateTimers();

}  // namespace kluven::hrtimer
