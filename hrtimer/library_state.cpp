/*
 * Defines the globals the timer library shares: zeroed at program start as statics, they are given
 * their working values by CalibrateTimers, which measures the Overhead that ElapsedMicroseconds
 * subtracts from each stretch.
 */
#include "hrtimer/hrtimer.hpp"

namespace kluven::hrtimer {

TimerNumber MaxTimerUsed;
std::uint16_t Overhead;
TimerTable<std::int32_t> TimerCount;
TimerTable<std::int32_t> TimerTotal;
TimerTable<TimerNameText> TimerName;
TimerTable<TimerReading> StartReading;
TimerTable<TimerReading> StopReading;
#if KLUVEN_HRTIMER_REVISION >= 2
std::uint8_t ReservedFlag1;
std::uint8_t ReservedFlag2;
std::array<std::uint8_t, 4198> ReservedArea1;
std::uint8_t ReservedFlag3;
std::uint8_t ReservedFlag4;
std::array<std::uint8_t, 4198> ReservedArea2;
#endif
FileNameText ProfileFileName;
TitleText ProfileTitle;
#if KLUVEN_HRTIMER_REVISION >= 2
FileNameText BiosFileName;
TitleText BiosTitle;
#endif

}  // namespace kluven::hrtimer
