/*
 * Drives the stopwatch on a simulated machine, setting the tick count and advancing it by whole
 * ticks between start and stop, so the expected seconds are known beforehand. The stopwatch's
 * state is program-global, so the fixture puts the machine and NeedsInit back before each test.
 * The parameterized cases check interval lengths; the other tests look at the global state behind
 * them.
 */
#include "tickwatch/tickwatch.hpp"

#include "pc/pc.hpp"
#include "pc/simulation.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace kluven::tickwatch;
using kluven::Real48;

constexpr std::uint64_t kInputClocksPerTick = 65536;
// The seconds of a day over its ticks, about 0.0549254946.
constexpr double kSecondsPerTick = 86400.0 / 1573040.0;

void LetTicksPass(std::uint32_t ticks) { kluven::pc::AdvanceClock(ticks * kInputClocksPerTick); }

// A machine on the stepped clock and the stopwatch as at program load.
class TickStopwatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kluven::pc::ResetMachine(kluven::pc::ClockSource::Stepped);
    // Without this a test would skip the set-up after an earlier one in the same process, and
    // could inherit the TicksPerDay of 7 that one test plants.
    NeedsInit = true;
  }
};

struct IntervalCase {
  const char* name;
  std::uint32_t startCount;
  std::uint32_t ticks;
  double seconds;
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const IntervalCase& c, std::ostream* out) { *out << c.name; }

class TickStopwatchInterval : public TickStopwatchTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TickStopwatchInterval, MeasuresTheTicksBetweenStartAndStop) {
  kluven::pc::SetTickCount(GetParam().startCount);
  TickStopwatch(StartMode);
  EXPECT_TRUE(ElapsedSeconds.IsZero());
  LetTicksPass(GetParam().ticks);
  TickStopwatch(StopMode);
  // The tolerance is absolute near 0 and relative for long intervals: about 5.6e-8 for the 54.9 s
  // case. Checking against both the written seconds and the tick count also catches a mistyped
  // case.
  EXPECT_NEAR(ElapsedSeconds.ToDouble(), GetParam().seconds, 1e-9 * (1 + GetParam().seconds));
  EXPECT_NEAR(ElapsedSeconds.ToDouble(), GetParam().ticks * kSecondsPerTick, 1e-9 * (1 + GetParam().seconds));
}

// From 0xFFFF one tick leads to 0x10000, which changes all three bytes read. The midnight case
// runs 100 ticks up to the restart and 264 after it, 364 in all.
INSTANTIATE_TEST_SUITE_P(
    Intervals, TickStopwatchInterval,
    ::testing::Values(IntervalCase{"same_tick", 5000, 0, 0.0}, IntervalCase{"one_tick", 5000, 1, 0.0549254946},
                      IntervalCase{"thousand_ticks", 5000, 1000, 54.9254946},
                      IntervalCase{"carry_into_the_high_byte", 0xFFFF, 1, 0.0549254946},
                      IntervalCase{"across_midnight", 1573040 - 100, 364, 19.9928800285}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TickStopwatchTest, MidnightAddsOneDayToTheStopCount) {
  kluven::pc::SetTickCount(1573040 - 100);
  TickStopwatch(StartMode);
  LetTicksPass(364);
  ASSERT_EQ(kluven::pc::TickCount(), 264U);
  TickStopwatch(StopMode);
  EXPECT_EQ(StartTicks.ToDouble(), 1573040.0 - 100);
  // The raw reading is 264, below the start's 1572940, so the stop adds a day and leaves 1573304,
  // which is 364 more than the start.
  EXPECT_EQ(StopTicks.ToDouble(), 1573040.0 + 264);
}

TEST_F(TickStopwatchTest, ReadingTakesTheThreeLowBytesAndLeavesInterruptsEnabled) {
  kluven::pc::SetTickCount(0x7F123456);
  // Disabled beforehand, so the check below shows that the reading itself enables them.
  kluven::pc::DisableInterrupts();
  // ZeroWord begins as 0xFFFF, so it can be 0 afterwards only if the reading writes it.
  TickSample sample{0xFFFF, 0, 0, 0};
  ReadTickCount(sample);
  EXPECT_TRUE(kluven::pc::InterruptsEnabled());
  EXPECT_EQ(sample.ZeroWord, 0);
  EXPECT_EQ(sample.TickLow, 0x56);
  EXPECT_EQ(sample.TickMid, 0x34);
  EXPECT_EQ(sample.TickHigh, 0x12);
  EXPECT_EQ(TicksToReal(sample).ToDouble(), 0x123456);
  EXPECT_EQ(TicksToReal({0, 0xFF, 0xFF, 0xFF}).ToDouble(), 16777215.0);
}

TEST_F(TickStopwatchTest, ModesAboveOneChangeNothing) {
  TickStopwatch(StartMode);
  LetTicksPass(3);
  TickStopwatch(StopMode);
  const Real48 elapsed = ElapsedSeconds;
  const TickSample start = StartSample;
  // Time moves on first, so a mode wrongly taken for a stop would give 13 ticks instead of 3, and
  // one taken for a start would clear the result.
  LetTicksPass(10);
  for (const std::uint8_t mode : {std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{255}}) {
    TickStopwatch(mode);
    EXPECT_EQ(ElapsedSeconds, elapsed) << "mode " << int{mode};
    EXPECT_EQ(std::memcmp(&StartSample, &start, sizeof start), 0) << "mode " << int{mode};
  }
}

TEST_F(TickStopwatchTest, FirstStartRunsTheSetUpAndASecondStartSkipsIt) {
  TickStopwatch(StartMode);
  EXPECT_FALSE(NeedsInit);
  EXPECT_EQ(TicksPerDay.ToDouble(), 1573040.0);
  EXPECT_NEAR(TicksPerSecond.ToDouble(), 18.2064814815, 1e-9);

  LetTicksPass(4);
  TickStopwatch(StopMode);
  // The result must be nonzero here, or finding it zero after the second start would prove
  // nothing.
  ASSERT_FALSE(ElapsedSeconds.IsZero());

  TicksPerDay = Real48(7);  // would be overwritten by a second set-up
  LetTicksPass(2);
  TickStopwatch(StartMode);
  EXPECT_TRUE(ElapsedSeconds.IsZero());
  EXPECT_EQ(TicksPerDay, Real48(7));
  LetTicksPass(1);
  TickStopwatch(StopMode);
  // The planted 7 does not disturb this: TicksPerDay enters a stop only past midnight, and
  // TicksPerSecond keeps its value from the first set-up.
  EXPECT_NEAR(ElapsedSeconds.ToDouble(), kSecondsPerTick, 1e-9) << "the interval runs from the second start";
}

TEST_F(TickStopwatchTest, TwoStopsBothMeasureFromTheOneStart) {
  TickStopwatch(StartMode);
  LetTicksPass(5);
  TickStopwatch(StopMode);
  EXPECT_NEAR(ElapsedSeconds.ToDouble(), 5 * kSecondsPerTick, 1e-9);
  LetTicksPass(7);
  TickStopwatch(StopMode);
  // A stop leaves StartSample alone, so the second one measures 5 + 7 ticks.
  EXPECT_NEAR(ElapsedSeconds.ToDouble(), 12 * kSecondsPerTick, 1e-9);
}

}  // namespace
