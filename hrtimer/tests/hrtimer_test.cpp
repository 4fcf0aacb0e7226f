#include "hrtimer/hrtimer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "pc/pc.hpp"
#include "pc/simulation.hpp"

namespace {

namespace hr = kluven::hrtimer;
namespace pc = kluven::pc;

std::uint8_t ChannelStatus() {
  pc::WritePort(pc::TimerControlPort, 0xE2);  // read-back: status of channel 0
  return pc::ReadPort(pc::TimerChannel0Port);
}

constexpr std::uint8_t ProgrammingBits = 0x3F;  // as in the control word: access, mode, BCD
constexpr std::uint8_t RateGenerator = 0x34;
constexpr std::uint8_t SquareWave = 0x36;

// Input clocks for a stretch that converts to exactly `us` microseconds: the
// least count with count * 0.8381 >= us (a count adds less than 1 us).
std::uint64_t ClocksFor(std::int32_t us) { return (static_cast<std::uint64_t>(us) * 10000 + 8380) / 8381; }

// A port-write hook that lets time pass at each counter-latch command, the
// instant a reading is taken: the next step of a list, then 0.
std::vector<std::uint64_t> ClocksAtLatch;
std::size_t NextLatch = 0;
void StepClockAtLatch(std::uint16_t port, std::uint8_t value) {
  if (port != pc::TimerControlPort || value != 0x00) return;
  if (NextLatch < ClocksAtLatch.size()) pc::AdvanceClock(ClocksAtLatch[NextLatch++]);
}

std::vector<std::pair<std::uint16_t, std::uint8_t>> PortWrites;
void RecordPortWrite(std::uint16_t port, std::uint8_t value) { PortWrites.emplace_back(port, value); }

class SteppedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine(pc::ClockSource::Stepped);
    hr::InitTimerLibrary();  // no time passes: Overhead is 1
    ASSERT_EQ(hr::Overhead, 1);
    // Away from the top of the pass: a reading of count 0 there stands for
    // 65536, which the conversion takes for a count after a reload.
    pc::AdvanceClock(1000);
  }
  void TearDown() override { pc::ResetMachine(pc::ClockSource::Host); }

  static void LatchSteps(std::vector<std::uint64_t> steps) {
    ClocksAtLatch = std::move(steps);
    NextLatch = 0;
    pc::SetPortWriteHook(StepClockAtLatch);
  }
};

struct ElapsedCase {
  const char* what;
  hr::TimerReading start, stop;
  std::uint16_t overhead;
  std::int32_t microseconds;
};

TEST(ElapsedMicroseconds, ConvertsTicksAndCountsLessOverhead) {
  const std::vector<ElapsedCase> cases = {
      {"equal readings", {1000, 7}, {1000, 7}, 0, 0},
      {"equal readings with overhead: never negative", {1000, 7}, {1000, 7}, 5, 0},
      {"600 counts", {1000, 7}, {400, 7}, 0, 502},
      {"600 counts less overhead 20", {1000, 7}, {400, 7}, 20, 482},
      {"reload between, its tick still pending", {400, 7}, {1000, 7}, 0, 54422},
      {"reload between, its tick counted", {400, 7}, {1000, 8}, 0, 54422},
      {"reload and one more tick", {400, 7}, {1000, 9}, 0, 54422 + 54925},
      {"one tick and 600 counts", {1000, 7}, {400, 8}, 0, 55427},
      {"tick word wraps", {1000, 65535}, {1000, 1}, 0, 109850},
      {"15 us less overhead 20", {1018, 7}, {1000, 7}, 20, 0},
      {"the largest overhead", {1000, 7}, {400, 7}, 65535, 0},
      {"a count at the top of a pass", {0, 7}, {65535, 7}, 0, 0},
      {"39098 ticks: still below 2^31", {1000, 0}, {1000, 39098}, 0, 2147457650},
      {"39099 ticks wrap negative", {1000, 0}, {1000, 39099}, 0, 0},
      {"39099 ticks less overhead stay negative", {1000, 0}, {1000, 39099}, 28927, 0},
  };
  for (const auto& c : cases) {
    hr::Overhead = c.overhead;
    EXPECT_EQ(hr::ElapsedMicroseconds(c.start, c.stop), c.microseconds) << c.what;
  }
}

TEST_F(SteppedLibrary, NumbersOutsideTheTableChangeNothing) {
  hr::StartTimer(2);
  pc::AdvanceClock(500);
  const auto counts = hr::TimerCount;
  const auto totals = hr::TimerTotal;
  const auto starts = hr::StartReading;
  const auto stops = hr::StopReading;
  for (const hr::TimerNumber n : std::initializer_list<hr::TimerNumber>{0, 101, -1, -32768, 32767}) {
    pc::DisableInterrupts();  // a reading would enable them
    hr::StartTimer(n);
    hr::StopTimer(n);
    EXPECT_FALSE(pc::InterruptsEnabled()) << n;
    pc::EnableInterrupts();
    std::int32_t count = 77;
    std::int32_t total = 77;
    hr::ReadTimer(n, count, total);
    EXPECT_EQ(count, 0) << n;
    EXPECT_EQ(total, 0) << n;
    EXPECT_EQ(hr::MaxTimerUsed, 2) << n;
    EXPECT_EQ(hr::TimerCount, counts) << n;
    EXPECT_EQ(hr::TimerTotal, totals) << n;
    EXPECT_TRUE(hr::StartReading == starts && hr::StopReading == stops) << n;
  }
}

TEST_F(SteppedLibrary, MaxTimerUsedKeepsTheHighestStarted) {
  EXPECT_EQ(hr::MaxTimerUsed, 1);
  hr::StartTimer(7);
  EXPECT_EQ(hr::MaxTimerUsed, 7);
  hr::StartTimer(3);
  hr::StopTimer(9);
  EXPECT_EQ(hr::MaxTimerUsed, 7);
  hr::StartTimer(100);
  EXPECT_EQ(hr::MaxTimerUsed, 100);
}

TEST_F(SteppedLibrary, SecondStartRestartsAndEachStopAddsFromTheLastStart) {
  hr::StartTimer(5);
  pc::AdvanceClock(1000);
  hr::StartTimer(5);
  pc::AdvanceClock(ClocksFor(502));
  hr::StopTimer(5);
  std::int32_t count = 0;
  std::int32_t total = 0;
  hr::ReadTimer(5, count, total);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(total, 502 - 1);
  pc::AdvanceClock(ClocksFor(502));
  hr::StopTimer(5);  // 2 * 599 counts from the second start: 1004 us
  hr::ReadTimer(5, count, total);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(total, 501 + 1004 - 1);
}

TEST_F(SteppedLibrary, StretchAcrossReloadsCountsTheTicks) {
  hr::StartTimer(4);
  pc::AdvanceClock(3 * 65536 + ClocksFor(502));
  hr::StopTimer(4);
  std::int32_t count = 0;
  std::int32_t total = 0;
  hr::ReadTimer(4, count, total);
  EXPECT_EQ(total, 3 * 54925 + 502 - 1);
}

TEST_F(SteppedLibrary, CalibrationSetsOverheadToTheRoundedMeanPlusOne) {
  struct Case {
    std::int32_t sum;
    std::uint16_t overhead;
  };
  for (const Case c : {Case{0, 1}, Case{1234, 13}, Case{1249, 13}, Case{1250, 14}, Case{1299, 14}}) {
    // The sum as 100 stretches of whole microseconds: the remainder's pairs
    // get one more. Each start latch lets 3 clocks pass, each stop latch the
    // stretch; all within one pass of the channel.
    std::vector<std::uint64_t> steps;
    for (std::int32_t pair = 0; pair < 100; ++pair) {
      steps.push_back(3);
      steps.push_back(ClocksFor(c.sum / 100 + (pair < c.sum % 100 ? 1 : 0)));
    }
    pc::ResetMachine(pc::ClockSource::Stepped);
    LatchSteps(steps);
    hr::InitTimerLibrary();
    EXPECT_EQ(NextLatch, 200u) << c.sum;
    EXPECT_EQ(hr::Overhead, c.overhead) << "S = " << c.sum;
    std::int32_t count = -1;
    std::int32_t total = -1;
    hr::ReadTimer(1, count, total);
    EXPECT_EQ(count, 0) << c.sum;
    EXPECT_EQ(total, 0) << c.sum;
  }
}

TEST_F(SteppedLibrary, CalibrationMeasuresTheNewCountNotTheStoppedOne) {
  // The channel in mode 3 mid-count, and the first pair's stop one clock
  // after its start.
  pc::ResetMachine(pc::ClockSource::Stepped);
  pc::AdvanceClock(1000);
  LatchSteps({0, 1});
  hr::InitTimerLibrary();
  EXPECT_EQ(hr::Overhead, 1);
}

TEST_F(SteppedLibrary, StopWithoutStartMeasuresFromTheLastCalibrationPair) {
  hr::CalibrateTimers();
  pc::AdvanceClock(ClocksFor(1005));
  hr::StopTimer(1);
  std::int32_t count = -1;
  std::int32_t total = -1;
  hr::ReadTimer(1, count, total);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(total, 1005 - 1);
}

void FillEveryTimerAndSetting() {
  for (hr::TimerNumber n = 1; n <= hr::MaxTimers; ++n) {
    hr::StartTimer(n);
    pc::AdvanceClock(100);
    hr::StopTimer(n);
    hr::AssignText(hr::TimerName[static_cast<std::size_t>(n)], "busy");
  }
  hr::AssignText(hr::ProfileFileName, "OTHER.TXT");
  hr::AssignText(hr::ProfileTitle, "Other");
#if KLUVEN_HRTIMER_REVISION >= 2
  hr::AssignText(hr::BiosFileName, "OTHER.TXT");
  hr::AssignText(hr::BiosTitle, "Other");
  hr::ReservedFlag1 = hr::ReservedFlag2 = hr::ReservedFlag3 = hr::ReservedFlag4 = 1;
#endif
}

void ExpectEverythingCleared(const char* after) {
  for (hr::TimerNumber n = 1; n <= hr::MaxTimers; ++n) {
    std::int32_t count = -1;
    std::int32_t total = -1;
    hr::ReadTimer(n, count, total);
    EXPECT_EQ(count, 0) << after << ", timer " << n;
    EXPECT_EQ(total, 0) << after << ", timer " << n;
    EXPECT_EQ(hr::TextOf(hr::TimerName[static_cast<std::size_t>(n)]), "") << after << ", timer " << n;
  }
  EXPECT_EQ(hr::MaxTimerUsed, 1) << after;
  EXPECT_EQ(hr::TextOf(hr::ProfileFileName), "PROFILE.TXT") << after;
  EXPECT_EQ(hr::TextOf(hr::ProfileTitle), "Profile Summary") << after;
#if KLUVEN_HRTIMER_REVISION >= 2
  EXPECT_EQ(hr::TextOf(hr::BiosFileName), "BIOSPRO.TXT") << after;
  EXPECT_EQ(hr::TextOf(hr::BiosTitle), "BIOS Interrupt Summary") << after;
  EXPECT_EQ(hr::ReservedFlag1 | hr::ReservedFlag2 | hr::ReservedFlag3 | hr::ReservedFlag4, 0) << after;
#endif
}

TEST_F(SteppedLibrary, InitTimerLibraryClearsEveryTimerAndSetting) {
  FillEveryTimerAndSetting();
  hr::InitTimerLibrary();
  ExpectEverythingCleared("InitTimerLibrary");
}

TEST_F(SteppedLibrary, CalibrateTimersClearsEverythingAndLeavesTheChannelMode) {
  hr::RestoreTimerHardware();
  FillEveryTimerAndSetting();
  hr::CalibrateTimers();
  ExpectEverythingCleared("CalibrateTimers");
  EXPECT_EQ(ChannelStatus() & ProgrammingBits, SquareWave);
  hr::InitTimerLibrary();
  EXPECT_EQ(ChannelStatus() & ProgrammingBits, RateGenerator);
}

TEST(LengthPrefixedString, KeepsTheFirstCharactersOfALongerText) {
  hr::TimerNameText name{};
  hr::AssignText(name, "a name longer than twenty characters");
  EXPECT_EQ(hr::TextOf(name), "a name longer than t");
  hr::AssignText(name, "short");
  EXPECT_EQ(name.Length, 5);
  EXPECT_EQ(hr::TextOf(name), "short");
}

TEST_F(SteppedLibrary, HardwareOperationsWriteTheirPortsInOrder) {
  using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;
  struct Case {
    const char* what;
    void (*operation)();
    Writes writes;
    bool interruptsEnabledAfter;  // entered with interrupts disabled: only a reading enables them
  };
  const std::vector<Case> cases = {
      {"SetTimerHardware", hr::SetTimerHardware, {{0x43, 0x34}, {0x40, 0x00}, {0x40, 0x00}}, false},
      {"RestoreTimerHardware", hr::RestoreTimerHardware, {{0x43, 0x36}, {0x40, 0x00}, {0x40, 0x00}}, false},
      {"ReadTimerHardware", [] { hr::TimerReading r{}; hr::ReadTimerHardware(r); }, {{0x43, 0x00}}, true},
  };
  for (const auto& c : cases) {
    PortWrites.clear();
    pc::SetPortWriteHook(RecordPortWrite);
    pc::DisableInterrupts();
    c.operation();
    pc::SetPortWriteHook(nullptr);
    EXPECT_EQ(PortWrites, c.writes) << c.what;
    EXPECT_EQ(pc::InterruptsEnabled(), c.interruptsEnabledAfter) << c.what;
    pc::EnableInterrupts();
  }
}

TEST_F(SteppedLibrary, RestoreTimerHardwareWithoutSetLeavesSquareWaveWithFullDivisor) {
  pc::ResetMachine(pc::ClockSource::Stepped);
  pc::WritePort(pc::TimerControlPort, 0x30);  // mode 0, count 1234: some other state
  pc::WritePort(pc::TimerChannel0Port, 0xD2);
  pc::WritePort(pc::TimerChannel0Port, 0x04);
  pc::AdvanceClock(10);
  hr::RestoreTimerHardware();
  EXPECT_EQ(ChannelStatus() & ProgrammingBits, SquareWave);
  std::vector<std::uint16_t> counts;
  for (int i = 0; i < 3; ++i) {
    hr::TimerReading reading{};
    hr::ReadTimerHardware(reading);
    counts.push_back(reading.PitCount);
    pc::AdvanceClock(1);
  }
  EXPECT_EQ(counts, (std::vector<std::uint16_t>{0, 65534, 65532})) << "the new count in effect on return";
}

TEST_F(SteppedLibrary, ReadingsThroughAPassOfTheRateGenerator) {
  pc::SetTickCount(0x00012345);
  hr::SetTimerHardware();
  hr::TimerReading reading{};
  const auto readAfter = [&](std::uint64_t clocks) {
    pc::AdvanceClock(clocks);
    hr::ReadTimerHardware(reading);
  };
  readAfter(0);
  EXPECT_EQ(reading.PitCount, 0) << "the start of a pass: 65536 reads as 0";
  EXPECT_EQ(reading.TickWord, 0x2345);
  readAfter(1);
  EXPECT_EQ(reading.PitCount, 65535);
  readAfter(65534);
  EXPECT_EQ(reading.PitCount, 1);
  EXPECT_EQ(reading.TickWord, 0x2345);
  readAfter(1);
  EXPECT_EQ(reading.PitCount, 0) << "reloaded";
  EXPECT_EQ(reading.TickWord, 0x2346) << "and its tick served";
}

TEST_F(SteppedLibrary, ReloadJustBeforeTheLatchShowsTheOldTickWord) {
  hr::SetTimerHardware();
  pc::AdvanceClock(65535);  // count 1
  const std::uint32_t ticks = pc::TickCount();
  LatchSteps({3});  // the reload comes inside the interrupt-free window
  hr::TimerReading reading{};
  hr::ReadTimerHardware(reading);
  EXPECT_EQ(reading.PitCount, 65534);
  EXPECT_EQ(reading.TickWord, static_cast<std::uint16_t>(ticks));
  EXPECT_EQ(pc::TickCount(), ticks + 1) << "served once interrupts are enabled";
}

// A host clock the test moves, from a fixed instant: it stands still but for
// `StepAtEachRead` at each reading (the cost of what runs between two
// readings) and what the test advances it by.
std::chrono::nanoseconds ControlledTime{0};
std::chrono::nanoseconds StepAtEachRead{0};
std::chrono::steady_clock::time_point ControlledHostClock() {
  const auto now = std::chrono::steady_clock::time_point(std::chrono::hours(100)) + ControlledTime;
  ControlledTime += StepAtEachRead;
  return now;
}

class ControlledHostClockLibrary : public ::testing::Test {
 protected:
  // The library calibrated on the host clock, each reading of which costs
  // `step`; tick count 0, so no midnight comes inside a test.
  static void Start(std::chrono::nanoseconds step) {
    ControlledTime = std::chrono::nanoseconds(0);
    StepAtEachRead = step;
    pc::SetHostClock(ControlledHostClock);
    pc::ResetMachine(pc::ClockSource::Host);
    pc::SetTickCount(0);
    hr::InitTimerLibrary();
  }
  static void Advance(std::chrono::nanoseconds by) { ControlledTime += by; }
  void TearDown() override {
    pc::SetHostClock(nullptr);
    pc::ResetMachine(pc::ClockSource::Host);
  }
};

// How far a measured stretch of `us` microseconds may be from it: a count at
// each end, and the conversion's own error: a tick taken as 54925 us
// (54925.5 us) and a reload's pass as 65535 counts, 1.3 us a tick, 2.4e-5 of
// the stretch.
double Tolerance(double us) { return 2 + 3e-5 * us; }

TEST_F(ControlledHostClockLibrary, TimedIntervalAgreesWithTheHostClock) {
  using std::chrono::microseconds;
  struct Case {
    const char* what;
    microseconds offset;  // of the start from the calibration's end: the channel's phase
    microseconds stretch;
  };
  const std::vector<Case> cases = {
      {"ten microseconds", microseconds(0), microseconds(10)},
      {"a millisecond within a pass", microseconds(1000), microseconds(1000)},
      {"a millisecond across a reload", microseconds(54500), microseconds(1000)},
      {"a tick", microseconds(20000), microseconds(54925)},
      {"100 ms, across two reloads", microseconds(50000), microseconds(100000)},
      {"a second", microseconds(7), microseconds(1000000)},
      {"a minute", microseconds(31000), microseconds(60000000)},
  };
  for (const Case& c : cases) {
    Start(std::chrono::nanoseconds(0));
    ASSERT_EQ(hr::Overhead, 1) << "a pair costs nothing on a clock that stands still";
    Advance(c.offset);
    hr::StartTimer(3);
    Advance(c.stretch);
    hr::StopTimer(3);
    std::int32_t count = 0;
    std::int32_t total = 0;
    hr::ReadTimer(3, count, total);
    const double expected = static_cast<double>(c.stretch.count());
    EXPECT_NEAR(total + hr::Overhead, expected, Tolerance(expected)) << c.what;
  }
}

// A host clock that counts its readings and moves on 1 us at each.
int HostClockReads = 0;
std::chrono::steady_clock::time_point CountedHostClock() {
  ++HostClockReads;
  return std::chrono::steady_clock::time_point(std::chrono::microseconds(HostClockReads));
}

TEST(HostClock, APairReadsTheHostClockOnceAtEachEnd) {
  // Each reading's six accesses share one host clock reading: the pair's
  // cost floor is its two reads.
  pc::SetHostClock(CountedHostClock);
  pc::ResetMachine(pc::ClockSource::Host);
  hr::InitTimerLibrary();
  const int before = HostClockReads;
  hr::StartTimer(2);
  hr::StopTimer(2);
  EXPECT_EQ(HostClockReads - before, 2);
  pc::SetHostClock(nullptr);
  pc::ResetMachine(pc::ClockSource::Host);
}

TEST_F(ControlledHostClockLibrary, CalibrationCancelsThePairsOwnCost) {
  // A pair reads the host clock once at each end, so here its stretch is one
  // step: the overhead is that step in microseconds plus one, within a count,
  // and comes off a stretch timed afterwards, whose stop is a step late.
  using std::chrono::nanoseconds;
  for (const nanoseconds step :
       {nanoseconds(0), nanoseconds(1000), nanoseconds(4200), nanoseconds(20000), nanoseconds(250000)}) {
    Start(step);
    const double stepUs = static_cast<double>(step.count()) / 1000;
    EXPECT_NEAR(hr::Overhead, stepUs + 1, 1) << step.count() << " ns a reading";
    hr::StartTimer(3);
    Advance(std::chrono::milliseconds(10));
    hr::StopTimer(3);
    std::int32_t count = 0;
    std::int32_t total = 0;
    hr::ReadTimer(3, count, total);
    EXPECT_NEAR(total + hr::Overhead, 10000 + stepUs, Tolerance(10000)) << step.count() << " ns a reading";
  }
}

}  // namespace
