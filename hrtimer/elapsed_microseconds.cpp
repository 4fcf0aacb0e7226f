#include "hrtimer/hrtimer.hpp"

namespace kluven::hrtimer {

namespace {

constexpr std::uint32_t MicrosecondsPerTick = 54925;
constexpr std::int32_t TenthNanosecondsPerCount = 8381;  // 0.8381 us

}  // namespace

std::int32_t ElapsedMicroseconds(const TimerReading& start, const TimerReading& stop) {
  // The channel counts down from the top: the counts gone by are start minus
  // stop, in -65535..65535 ((65535 - stop) - (65535 - start), neither wraps).
  std::int32_t counts = std::int32_t{start.PitCount} - std::int32_t{stop.PitCount};
  auto ticks = static_cast<std::uint16_t>(stop.TickWord - start.TickWord);
  if (counts < 0) {
    // The channel reloaded in between. A pass is taken as 65535 counts, and
    // the reload's own tick leaves the tick difference unless it had not
    // been counted yet (the interrupt was still pending at the stop).
    counts += 65535;
    if (ticks > 0) --ticks;
  }
  // 32-bit two's-complement arithmetic, done in unsigned so that wrapping is
  // defined. The count term is at most 65535 * 8381 / 10000, well in range.
  const std::uint32_t sum = std::uint32_t{ticks} * MicrosecondsPerTick +
                            static_cast<std::uint32_t>(counts * TenthNanosecondsPerCount / 10000) -
                            std::uint32_t{Overhead};
  const auto elapsed = static_cast<std::int32_t>(sum);
  return elapsed < 0 ? 0 : elapsed;
}

}  // namespace kluven::hrtimer
