#include "hrtimer/hrtimer.hpp"
#include "hrtimer/timer_reading.hpp"

namespace kluven::hrtimer {

namespace {

bool IsTimerNumber(TimerNumber n) { return n >= 1 && n <= MaxTimers; }

// Counts and totals wrap modulo 2^32 like the 32-bit registers they stand for.
std::int32_t WrappingSum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void StartTimer(TimerNumber n) {
  if (!IsTimerNumber(n)) return;
  if (n > MaxTimerUsed) MaxTimerUsed = n;
  const auto i = static_cast<std::size_t>(n);
  TimerCount[i] = WrappingSum(TimerCount[i], 1);
  // Last, so that the bookkeeping above stays outside the measured stretch.
  detail::TakeReading(StartReading[i]);
}

void StopTimer(TimerNumber n) {
  if (!IsTimerNumber(n)) return;
  const auto i = static_cast<std::size_t>(n);
  detail::TakeReading(StopReading[i]);
  TimerTotal[i] = WrappingSum(TimerTotal[i], ElapsedMicroseconds(StartReading[i], StopReading[i]));
}

void ReadTimer(TimerNumber n, std::int32_t& count, std::int32_t& total) {
  if (!IsTimerNumber(n)) {
    count = 0;
    total = 0;
    return;
  }
  const auto i = static_cast<std::size_t>(n);
  count = TimerCount[i];
  total = TimerTotal[i];
}

}  // namespace kluven::hrtimer
