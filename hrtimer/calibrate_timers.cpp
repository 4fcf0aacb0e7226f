#include "hrtimer/hrtimer.hpp"

namespace kluven::hrtimer {

namespace {

constexpr int CalibrationPairs = 100;

}  // namespace

void InitTimerLibrary() {
  SetTimerHardware();
  CalibrateTimers();
}

void CalibrateTimers() {
  TimerTotal[1] = 0;
  TimerCount[1] = 0;
  Overhead = 0;
  for (int pair = 0; pair < CalibrationPairs; ++pair) {
    StartTimer(1);
    StopTimer(1);
  }
  // The mean stretch to the nearest microsecond (a remainder of 50 goes
  // up), plus one.
  const std::int32_t sum = TimerTotal[1];
  Overhead = static_cast<std::uint16_t>(sum / CalibrationPairs + 1);
  if (sum % CalibrationPairs > 49) Overhead = static_cast<std::uint16_t>(Overhead + 1);

  // Timer 1 keeps the readings of the last pair.
  for (std::size_t n = 1; n <= MaxTimers; ++n) {
    TimerCount[n] = 0;
    TimerTotal[n] = 0;
    AssignText(TimerName[n], "");
  }
  MaxTimerUsed = 1;
  AssignText(ProfileTitle, "Profile Summary");
  AssignText(ProfileFileName, "PROFILE.TXT");
#if KLUVEN_HRTIMER_REVISION >= 2
  AssignText(BiosFileName, "BIOSPRO.TXT");
  AssignText(BiosTitle, "BIOS Interrupt Summary");
  ReservedFlag1 = 0;
  ReservedFlag2 = 0;
  ReservedFlag4 = 0;
  ReservedFlag3 = 0;
#endif
}

}  // namespace kluven::hrtimer
