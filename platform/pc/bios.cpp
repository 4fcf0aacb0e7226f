// The BIOS data area at segment 40h and the BIOS services the programs use.
#include <array>
#include <chrono>
#include <ctime>

#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

namespace {

void StoreTickCount(std::uint32_t ticks) {
  for (unsigned i = 0; i < 4; ++i) BiosDataArea[BiosTickCount + i] = static_cast<std::uint8_t>(ticks >> (8 * i));
}

std::uint32_t StoredTickCount() {
  std::uint32_t ticks = 0;
  for (unsigned i = 0; i < 4; ++i) ticks |= std::uint32_t{BiosDataArea[BiosTickCount + i]} << (8 * i);
  return ticks;
}

}  // namespace

void ResetBiosDataArea(std::uint32_t tickCount) {
  BiosDataArea.fill(0);
  BiosDataArea[BiosVideoMode] = 3;
  BiosDataArea[BiosScreenColumns] = 80;
  StoreTickCount(tickCount);
}

void RunTimerTickHandler(std::uint64_t interrupts) {
  // The handler's own test is for equality with a day's ticks, so a count set
  // beyond it runs on until it wraps at 2^32. A long stretch of machine time
  // brings many interrupts at once: they are counted in bulk, not one by one.
  std::uint64_t ticks = StoredTickCount();
  if (ticks >= TicksPerDay) {
    const std::uint64_t untilWrap = (std::uint64_t{1} << 32) - ticks;
    if (interrupts < untilWrap) {
      StoreTickCount(static_cast<std::uint32_t>(ticks + interrupts));
      return;
    }
    interrupts -= untilWrap;
    ticks = 0;
  }
  const std::uint64_t untilMidnight = TicksPerDay - ticks;
  if (interrupts >= untilMidnight) {
    interrupts = (interrupts - untilMidnight) % TicksPerDay;
    ticks = 0;
    BiosDataArea[BiosMidnightFlag] = 1;
  }
  StoreTickCount(static_cast<std::uint32_t>(ticks + interrupts));
}

std::uint32_t LocalTimeOfDayInTicks() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
  const auto msOfDay = static_cast<std::uint64_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                       static_cast<std::uint64_t>(milliseconds);
  const std::uint64_t ticks = msOfDay * TicksPerDay / 86'400'000;
  return static_cast<std::uint32_t>(ticks % TicksPerDay);  // a leap second gives tm_sec 60
}

void WriteBiosByte(std::uint8_t offset, std::uint8_t value) {
  SyncIfInterruptsEnabled();
  BiosDataArea[offset] = value;
}

void SetVideoMode(std::uint8_t mode) {
  EnsurePoweredOn();
  const auto stored = static_cast<std::uint8_t>(mode & 0x7F);
  BiosDataArea[BiosVideoMode] = stored;
  const bool narrow = stored == 0 || stored == 1 || stored == 4 || stored == 5 || stored == 0x0D;
  BiosDataArea[BiosScreenColumns] = narrow ? 40 : 80;
  BiosDataArea[BiosScreenColumns + 1] = 0;
}

void SetTickCount(std::uint32_t ticks) {
  SyncIfInterruptsEnabled();
  StoreTickCount(ticks);
}

std::uint32_t TickCount() {
  SyncIfInterruptsEnabled();
  return StoredTickCount();
}

}  // namespace kluven::pc
