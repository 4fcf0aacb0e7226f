/*
 * Drives the simulated timer, tick count and BIOS data area through the calls a program would make
 * and compares what is read with worked values. Tests on the stepped clock state exact counts,
 * since time moves there just when a test moves it. Others put a scripted host clock behind the
 * machine; its script and reading counter are globals that must be set before the reset. The
 * shortcuts are checked by running one program twice, with and without them. There is one machine
 * per process, so the tests reset it and leave it on the host clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "pc/pc.hpp"
#include "pc/simulation.hpp"

namespace {

using namespace kluven::pc;

constexpr std::uint8_t Mode0 = 0x30;     // channel 0, low then high byte, mode 0
constexpr std::uint8_t Mode2 = 0x34;
constexpr std::uint8_t Mode3 = 0x36;
constexpr std::uint8_t Mode2Bcd = 0x35;
constexpr std::uint8_t LatchCommand = 0x00;
constexpr std::uint8_t ReadBackStatus = 0xE2;  // read-back of channel 0, status only
constexpr std::uint8_t ReadBackCountAndStatus = 0xC2;

// Suits the low-then-high access mode, where the second byte completes the count. In a one-byte
// mode each of these writes would be a count of its own.
void WriteCount(std::uint16_t count) {
  WritePort(TimerChannel0Port, static_cast<std::uint8_t>(count & 0xFF));
  WritePort(TimerChannel0Port, static_cast<std::uint8_t>(count >> 8));
}

// The count is loaded one input clock after the second byte, so a divisor N first shows at clock 1
// and reloads in mode 2 at clock N + 1.
void Program(std::uint8_t control, std::uint16_t count) {
  WritePort(TimerControlPort, control);
  WriteCount(count);
}

// The two reads stand in separate statements because C++ leaves the order of the operands of |
// open, and the first read must be the low byte.
std::uint16_t ReadTwoBytes() {
  const std::uint8_t low = ReadPort(TimerChannel0Port);
  const std::uint8_t high = ReadPort(TimerChannel0Port);
  return static_cast<std::uint16_t>(low | high << 8);
}

// Reading both bytes also frees the latch; while one is unread, a further latch command is
// ignored.
std::uint16_t LatchedCount() {
  WritePort(TimerControlPort, LatchCommand);
  return ReadTwoBytes();
}

std::uint8_t Status() {
  WritePort(TimerControlPort, ReadBackStatus);
  return ReadPort(TimerChannel0Port);
}

// Set from the control word until the written count has been loaded into the counter.
constexpr std::uint8_t NullCountBit = 0x40;
constexpr std::uint8_t ProgrammingBits = 0x3F;  // access mode, counting mode, BCD: as in the control word

// The machine outlives each test, so the teardown puts it back on the host clock for tests without
// this fixture.
class SteppedMachine : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(ClockSource::Stepped); }
  void TearDown() override { ResetMachine(ClockSource::Host); }
};

// The power-on divisor is already loaded at clock 0, unlike a programmed one. So 65536 reads as 0
// at once, and one clock later mode 3, which counts down by 2, shows 65534.
TEST_F(SteppedMachine, PowersOnInSquareWaveModeWithFullDivisor) {
  EXPECT_EQ(Status() & ProgrammingBits, Mode3);
  EXPECT_EQ(Status() & NullCountBit, 0);
  EXPECT_EQ(LatchedCount(), 0);
  AdvanceClock(1);
  EXPECT_EQ(LatchedCount(), 65534);
  EXPECT_TRUE(InterruptsEnabled());
  EXPECT_EQ(TickCount(), 0u);
  EXPECT_EQ(ReadBiosByte(BiosVideoMode), 3);
  EXPECT_EQ(ReadBiosByte(BiosMidnightFlag), 0);
}

struct CountSequenceCase {
  const char* what;
  std::uint8_t control;
  std::uint16_t written;
  // The first entry is the clock on which the count is loaded, so it equals the written value.
  std::vector<std::uint16_t> counts;  // latched one, two, ... clocks after the second byte
};

// In mode 3 with N = 7 the high half lasts four clocks (7, 6, 4, 2) and the low half three (7, 4,
// 2), together the full period of 7.
TEST_F(SteppedMachine, CountsThroughTheSequenceOfEachMode) {
  const std::vector<CountSequenceCase> cases = {
      {"mode 2 counts N..1 and reloads", Mode2, 5, {5, 4, 3, 2, 1, 5, 4}},
      {"mode 2, 65536 reads as 0", Mode2, 0, {0, 65535, 65534}},
      {"mode 3, even N, down by 2 in both halves", Mode3, 8, {8, 6, 4, 2, 8, 6, 4, 2, 8}},
      {"mode 3, odd N, high half one clock longer", Mode3, 7, {7, 6, 4, 2, 7, 4, 2, 7, 6}},
      {"mode 3, 65536", Mode3, 0, {0, 65534, 65532}},
      {"mode 2 in BCD", Mode2Bcd, 0x0010, {0x10, 0x09, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x10}},
      {"mode 0 runs on through 0", Mode0, 3, {3, 2, 1, 0, 65535, 65534}},
  };
  for (const auto& c : cases) {
    ResetMachine(ClockSource::Stepped);
    Program(c.control, c.written);
    std::vector<std::uint16_t> seen;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      // The step comes before the latch because at clock 0 the written count is not loaded yet.
      // Latching and reading do not move the stepped clock, so the readings stay one clock apart.
      AdvanceClock(1);
      seen.push_back(LatchedCount());
    }
    EXPECT_EQ(seen, c.counts) << c.what;
  }
}

// The shortcut for the timer library's state (binary mode 2, divisor 65536)
// must read what the general model reads, in that state, around it, and on
// the way into and out of it.
struct ShortcutCase {
  const char* what;
  void (*program)();
};

// The choice of path is made before the program runs, so the programming itself also goes through
// the path under test. It is set back at the end because the setting is shared with later tests.
std::vector<std::uint16_t> CountsReadAfter(void (*program)(), bool generalOnly) {
  ResetMachine(ClockSource::Stepped);
  UseGeneralModelOnly(generalOnly);
  program();
  std::vector<std::uint16_t> seen;
  // The first steps add up to 0, 1, 2, 65535, 65536, 65537 and 65538. With 65536 programmed at
  // clock 0 these clocks read 0 on loading, then 65535, 2, 1, 0 on the reload, and 65535. The
  // later steps cross whole periods and more clocks than 32 bits hold.
  constexpr std::uint64_t Steps[] = {0, 1, 1, 65533, 1, 1, 1, 3 * 65536, 12345, std::uint64_t{1} << 32, 7};
  for (const std::uint64_t step : Steps) {
    AdvanceClock(step);
    seen.push_back(LatchedCount());
    seen.push_back(ReadTwoBytes());
    WritePort(TimerControlPort, ReadBackCountAndStatus);  // the status is read first, then the count
    // In a one-byte access mode the latched count is used up by the second read, so the third
    // takes the running count; the comparison covers that too.
    for (int byte = 0; byte < 3; ++byte) seen.push_back(ReadPort(TimerChannel0Port));
  }
  // The ticks are compared as well, so that two runs with equal counts but different interrupts do
  // not pass as equal.
  seen.push_back(static_cast<std::uint16_t>(TickCount()));
  UseGeneralModelOnly(false);
  return seen;
}

TEST_F(SteppedMachine, RateGeneratorShortcutReadsAsTheGeneralModel) {
  const std::vector<ShortcutCase> cases = {
      {"power-on: mode 3", [] {}},
      {"mode 2, 65536", [] { Program(Mode2, 0); }},
      {"mode 6, the alias of 2", [] { Program(0x3C, 0); }},
      {"mode 2, 65536, low byte only", [] {
         // This access mode takes one byte as the complete count. The divisor is still 65536, but
         // a latched count is read in a single byte.
         WritePort(TimerControlPort, 0x14);
         WritePort(TimerChannel0Port, 0);
       }},
      {"mode 2, 65535", [] { Program(Mode2, 65535); }},
      {"mode 2 in BCD, 10000", [] { Program(Mode2Bcd, 0); }},
      {"mode 2, 65536 waiting for the reload from 1000", [] {
         // Without a new control word, mode 2 finishes the running period first: 1000 was loaded
         // at clock 1 and stays in force until clock 1001, when 65536 replaces it.
         Program(Mode2, 1000);
         AdvanceClock(10);
         WriteCount(0);
       }},
      {"mode 2, 65536, then 500 waiting for the reload", [] {
         // The reverse case: the counter still runs with 65536 until its reload at clock 65537
         // although 500 is already written, so the first readings fall in the old period.
         Program(Mode2, 0);
         AdvanceClock(100);
         WriteCount(500);
       }},
      {"control word written, no count yet", [] { WritePort(TimerControlPort, Mode2); }},
      {"only the low byte of the count written", [] {
         // The access mode expects two bytes, so the count stays incomplete and is not loaded.
         WritePort(TimerControlPort, Mode2);
         WritePort(TimerChannel0Port, 0);
       }},
      {"mode 2, 65536 over a running mode 0", [] {
         // After 10 clocks the count of 3 has passed 0 and run on to 65530, and its one interrupt
         // has been raised before mode 2 takes over.
         Program(Mode0, 3);
         AdvanceClock(10);
         Program(Mode2, 0);
       }},
      {"mode 2, 65536, back to mode 3", [] {
         // 70000 clocks go past the reload at clock 65537, so a tick has been counted in mode 2
         // before the change of mode.
         Program(Mode2, 0);
         AdvanceClock(70000);
         Program(Mode3, 0);
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(CountsReadAfter(c.program, false), CountsReadAfter(c.program, true)) << c.what;
}

struct InterruptCase {
  const char* what;
  std::uint8_t control;
  std::uint16_t written;
  std::uint64_t clocksAfterSecondByte;
  std::uint32_t ticks;
};

// Loading takes one clock, so the divisor 5 reloads at clocks 6 and 11, and mode 0 with 3 reaches
// its terminal count at clock 4. In mode 3 with N = 7 the half period ends at clock 5, which
// raises nothing; the interrupt comes at clock 8.
TEST_F(SteppedMachine, RaisesTheTimerInterruptAtReloadOrFullPeriod) {
  const std::vector<InterruptCase> cases = {
      {"mode 2, before the first reload", Mode2, 5, 5, 0},
      {"mode 2, at the first reload", Mode2, 5, 6, 1},
      {"mode 2, at the second reload", Mode2, 5, 11, 2},
      {"mode 3, even N, just before the full period", Mode3, 8, 8, 0},
      {"mode 3, even N, at the full period", Mode3, 8, 9, 1},
      {"mode 3, odd N, the half period gives none", Mode3, 7, 5, 0},
      {"mode 3, odd N, at the full period", Mode3, 7, 8, 1},
      {"mode 3, 65536: one tick per 65536 clocks", Mode3, 0, 10 * 65536 + 1, 10},
      {"mode 0, once at the terminal count", Mode0, 3, 4, 1},
      {"mode 0, and never again", Mode0, 3, 200000, 1},
  };
  for (const auto& c : cases) {
    ResetMachine(ClockSource::Stepped);
    Program(c.control, c.written);
    AdvanceClock(c.clocksAfterSecondByte);
    EXPECT_EQ(TickCount(), c.ticks) << c.what;
  }
}

// Low-byte access lets a single write restart the counter with no new control word. The count 3 is
// loaded one clock after the write and reaches 0 three clocks later, hence no second tick at 3
// clocks and one at 4.
TEST_F(SteppedMachine, NewCountRearmsMode0AfterItsInterrupt) {
  constexpr std::uint8_t Mode0LowByteOnly = 0x10;
  WritePort(TimerControlPort, Mode0LowByteOnly);
  WritePort(TimerChannel0Port, 3);
  AdvanceClock(10);
  ASSERT_EQ(TickCount(), 1u);
  WritePort(TimerChannel0Port, 3);
  AdvanceClock(3);
  EXPECT_EQ(TickCount(), 1u);
  AdvanceClock(1);
  EXPECT_EQ(TickCount(), 2u) << "once more at the new terminal count";
}

// The divisor 1000 is loaded at clock 1, so clock 10 shows 991, clock 15 shows 986 and clock 20
// shows 981. Reading 991 proves that neither the second latch command nor the clocks between the
// two byte reads changed the held value.
TEST_F(SteppedMachine, LatchHoldsTheCountUntilBothBytesAreRead) {
  Program(Mode2, 1000);
  AdvanceClock(10);
  WritePort(TimerControlPort, LatchCommand);
  AdvanceClock(5);
  WritePort(TimerControlPort, LatchCommand);  // ignored: the first latch is still unread
  const std::uint8_t low = ReadPort(TimerChannel0Port);
  AdvanceClock(5);
  const std::uint8_t high = ReadPort(TimerChannel0Port);
  EXPECT_EQ(low | high << 8, 991);
  EXPECT_EQ(LatchedCount(), 981) << "once read, the next latch takes the present count";
}

struct OneByteAccessCase {
  const char* what;
  std::uint8_t control;
  std::uint8_t written;
  std::vector<std::uint8_t> bytes;  // the latched byte 10 clocks after the count, then a byte 300 clocks on
};

// With 200 loaded at clock 1, clock 310 lies 309 clocks on: one reload and 109 more, which leaves
// 91. If the latch waited for a second byte, the second read would not show the running count.
TEST_F(SteppedMachine, ALatchInOneByteAccessIsReadInOneByte) {
  const std::vector<OneByteAccessCase> cases = {
      {"low byte only: 191, then the present count, 91 after a reload", 0x14, 200, {191, 91}},
      {"high byte only: 503 is 01F7h, then 203 is 00CBh", 0x24, 0x02, {0x01, 0x00}},
  };
  for (const auto& c : cases) {
    ResetMachine(ClockSource::Stepped);
    WritePort(TimerControlPort, c.control);
    WritePort(TimerChannel0Port, c.written);
    AdvanceClock(10);
    WritePort(TimerControlPort, LatchCommand);
    std::vector<std::uint8_t> seen = {ReadPort(TimerChannel0Port)};
    AdvanceClock(300);
    seen.push_back(ReadPort(TimerChannel0Port));
    EXPECT_EQ(seen, c.bytes) << c.what;
  }
}

// 0101h is loaded at clock 1, so the low byte comes from 0100h and the high byte from 00FFh.
// Together they read 0000h, a count the timer never held, which is why programs latch first.
TEST_F(SteppedMachine, UnlatchedReadsTakeEachByteWhenItIsRead) {
  Program(Mode2, 0x0101);
  AdvanceClock(2);  // 0x0100
  const std::uint8_t low = ReadPort(TimerChannel0Port);
  AdvanceClock(1);  // 0x00FF
  const std::uint8_t high = ReadPort(TimerChannel0Port);
  EXPECT_EQ(low, 0x00);
  EXPECT_EQ(high, 0x00);
}

// The control word freezes the count at 900, and one byte of the new count does not release it.
// The latch commands and reads made between the two count bytes must not disturb the half-written
// count either: 200 is still loaded once the high byte follows.
TEST_F(SteppedMachine, StopsCountingFromControlWordUntilItsCountIsLoaded) {
  Program(Mode2, 1000);
  AdvanceClock(101);
  ASSERT_EQ(LatchedCount(), 900);
  WritePort(TimerControlPort, Mode2);
  AdvanceClock(50);
  EXPECT_EQ(LatchedCount(), 900);
  EXPECT_NE(Status() & NullCountBit, 0);
  WritePort(TimerChannel0Port, 200);
  AdvanceClock(50);
  EXPECT_EQ(LatchedCount(), 900);
  WritePort(TimerChannel0Port, 0);
  EXPECT_EQ(LatchedCount(), 900) << "the new count takes effect on the next input clock";
  EXPECT_EQ(TickCount(), 0u);
  AdvanceClock(1);
  EXPECT_EQ(LatchedCount(), 200);
  EXPECT_EQ(Status() & NullCountBit, 0);
}

// The old period of 10 runs out at clock 11, where 4 is loaded; the next reload is at clock 15.
// Those two reloads are the two ticks.
TEST_F(SteppedMachine, NewCountWithoutControlWordWaitsForTheReloadInMode2) {
  Program(Mode2, 10);
  AdvanceClock(3);  // 8
  WriteCount(4);
  std::vector<std::uint16_t> seen;
  for (int i = 0; i < 12; ++i) {
    AdvanceClock(1);
    seen.push_back(LatchedCount());
  }
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{7, 6, 5, 4, 3, 2, 1, 4, 3, 2, 1, 4}));
  EXPECT_EQ(TickCount(), 2u);
}

// A timer request is remembered as pending or not, without a number. Reloads that come while one
// is pending are therefore lost, and enabling interrupts serves a single tick.
TEST_F(SteppedMachine, ReloadWhileInterruptsAreDisabledIsServedWhenEnabled) {
  Program(Mode2, 0);
  AdvanceClock(65536);  // count 1, the reload is next
  const std::uint16_t ticksBefore = ReadBiosWord(BiosTickCount);
  DisableInterrupts();
  AdvanceClock(2);
  EXPECT_EQ(LatchedCount(), 65535) << "the count has reloaded";
  EXPECT_EQ(ReadBiosWord(BiosTickCount), ticksBefore) << "but its tick is still pending";
  AdvanceClock(3 * 65536);
  EXPECT_EQ(ReadBiosWord(BiosTickCount), ticksBefore);
  EnableInterrupts();
  EXPECT_EQ(ReadBiosWord(BiosTickCount), ticksBefore + 1) << "four reloads, one pending interrupt";
}

// The power-on divisor was loaded at clock 0, so the first interrupt falls on clock 65536 exactly
// and not one clock later as after Program.
TEST_F(SteppedMachine, TickCountRestartsAtMidnightAndSetsTheFlag) {
  SetTickCount(TicksPerDay - 1);
  AdvanceClock(65535);
  EXPECT_EQ(TickCount(), TicksPerDay - 1);
  EXPECT_EQ(ReadBiosByte(BiosMidnightFlag), 0);
  AdvanceClock(1);
  EXPECT_EQ(TickCount(), 0u);
  EXPECT_EQ(ReadBiosByte(BiosMidnightFlag), 1);
  AdvanceClock(65536);
  EXPECT_EQ(TickCount(), 1u);
}

struct TickHandlerCase {
  const char* what;
  std::uint32_t ticksBefore;
  std::uint64_t interrupts;
  std::uint32_t ticksAfter;
  std::uint8_t midnightFlag;
};

// The count wraps by arriving at TicksPerDay, so one already there or beyond runs on to 2^32 and
// starts from 0 without the flag. Going over several midnights, 5 plus three days plus 7 ends at
// 12. The last case also requires that the time taken does not grow with the number of interrupts.
TEST_F(SteppedMachine, TickHandlerServesManyInterruptsAtOnce) {
  constexpr std::uint64_t Day = TicksPerDay;
  const std::vector<TickHandlerCase> cases = {
      {"one short of midnight", TicksPerDay - 2, 1, TicksPerDay - 1, 0},
      {"at midnight", TicksPerDay - 1, 1, 0, 1},
      {"over several midnights", 5, 3 * Day + 7, 12, 1},
      {"a count beyond a day wraps at 2^32, not at midnight", 0xFFFFFFFF, 1, 0, 0},
      {"and from 0 reaches midnight again", TicksPerDay, (1ULL << 32) - Day + Day + 3, 3, 1},
      {"a thousand billion at once (years of machine time)", 0, 1'000'000'000'000, 1'000'000'000'000 % Day, 1},
  };
  for (const auto& c : cases) {
    ResetMachine(ClockSource::Stepped);
    SetTickCount(c.ticksBefore);
    // Channel 0 at power-on: one interrupt per 65536 clocks, the first at 65536.
    AdvanceClock(c.interrupts * 65536);
    EXPECT_EQ(TickCount(), c.ticksAfter) << c.what;
    EXPECT_EQ(ReadBiosByte(BiosMidnightFlag), c.midnightFlag) << c.what;
  }
}

TEST_F(SteppedMachine, BiosDataAreaIsLittleEndianBytes) {
  SetTickCount(0x00123456);
  EXPECT_EQ(ReadBiosWord(BiosTickCount), 0x3456);
  EXPECT_EQ(ReadBiosByte(BiosTickCount + 2), 0x12);
  EXPECT_EQ(ReadBiosByte(BiosTickCount + 3), 0x00);
  WriteBiosByte(0xFF, 0xAB);
  EXPECT_EQ(ReadBiosWord(0xFF), 0x00AB);
}

TEST_F(SteppedMachine, SetVideoModeRecordsModeAndWidth) {
  struct Case {
    std::uint8_t requested, mode, columns;
  };
  for (const Case c : {Case{3, 3, 80}, Case{1, 1, 40}, Case{7, 7, 80}, Case{0x83, 3, 80}}) {
    // A mode that none of the cases expects is stored first, so a call that recorded nothing could
    // not pass on the value left from before.
    WriteBiosByte(BiosVideoMode, 0x13);
    SetVideoMode(c.requested);
    EXPECT_EQ(ReadBiosByte(BiosVideoMode), c.mode) << int{c.requested};
    // Reading the width as a word also checks that the byte above it is zero.
    EXPECT_EQ(ReadBiosWord(BiosScreenColumns), c.columns) << int{c.requested};
  }
}

TEST_F(SteppedMachine, PortsWithoutHardwareReadHigh) {
  EXPECT_EQ(ReadPort(0x61), 0xFF);
  EXPECT_EQ(ReadPort(0x41), 0xFF);
}

TEST_F(SteppedMachine, DelayStepsTheSteppedClock) {
  AdvanceClock(7);
  DelayInputClocks(5);
  EXPECT_EQ(CurrentInputClock(), 12u);
}

// A host clock the test moves: reading i is the i-th offset of the script
// from a fixed instant, and once the script is used up its last offset again,
// a clock that stands still. The first reading is the reset's. A machine that
// waits for such a clock to move would read it for ever: past a limit the
// reading throws instead.
std::vector<std::int64_t> HostClockScriptNs;
std::size_t HostClockReads = 0;
constexpr std::size_t HostClockReadLimit = 100000;

// Reading 1 takes entry 0; with three entries, reading 5 takes entry 2 again. The script must hold
// at least one entry, or the index would wrap below zero.
std::chrono::steady_clock::time_point ScriptedHostClock() {
  if (++HostClockReads > HostClockReadLimit) throw std::runtime_error("waiting on a host clock that stands still");
  const std::size_t i = std::min(HostClockReads, HostClockScriptNs.size()) - 1;
  // The base of 100 hours keeps the time point positive for scripts with negative offsets, such as
  // one hour back.
  return std::chrono::steady_clock::time_point(std::chrono::hours(100)) + std::chrono::nanoseconds(HostClockScriptNs[i]);
}

class ScriptedHostClockMachine : public ::testing::Test {
 protected:
  // The order matters: the new clock takes effect at the reset, and the reset itself takes the
  // first reading, so script and counter must be ready by then.
  static void Start(std::vector<std::int64_t> scriptNs) {
    HostClockScriptNs = std::move(scriptNs);
    HostClockReads = 0;
    SetHostClock(ScriptedHostClock);
    ResetMachine(ClockSource::Host);
  }
  void TearDown() override {
    SetHostClock(nullptr);
    ResetMachine(ClockSource::Host);
  }
};

struct HostClockCase {
  const char* what;
  std::vector<std::int64_t> scriptNs;  // the reset's reading first
  std::vector<std::uint64_t> inputClocks;  // CurrentInputClock at each later reading
};

// The machine sums the forward steps in full precision. After 10 ms and a step back, 1 ms more
// makes 11 ms, or 13125 clocks; adding the rounded counts 11931 and 1193 would give 13124.
TEST_F(ScriptedHostClockMachine, CountsOnlyTheHostClocksForwardSteps) {
  constexpr std::int64_t Ms = 1'000'000;
  constexpr std::int64_t Hour = 3'600'000 * Ms;
  const std::vector<HostClockCase> cases = {
      {"steady", {0, 1 * Ms, 2 * Ms}, {1193, 2386}},
      {"stands still", {0, 1 * Ms, 1 * Ms, 1 * Ms}, {1193, 1193, 1193}},
      {"set back: no time passes, and it goes on from there", {0, 10 * Ms, 4 * Ms, 5 * Ms}, {11931, 11931, 13125}},
      {"set back before the reset", {0, -Hour, -Hour + 1 * Ms}, {0, 1193}},
      {"a second and more, after a step back", {5 * Ms, 0, 1000 * Ms + 1}, {0, 1193182}},
  };
  for (const auto& c : cases) {
    Start(c.scriptNs);
    std::vector<std::uint64_t> seen;
    // One call takes one host reading, so the results line up with the script from its second
    // entry on.
    for (std::size_t i = 1; i < c.scriptNs.size(); ++i) seen.push_back(CurrentInputClock());
    EXPECT_EQ(seen, c.inputClocks) << c.what;
  }
}

// The last two readings lie two hours on, at 7200 * 1193182 = 8590910400 clocks, which needs more
// than 32 bits.
TEST_F(ScriptedHostClockMachine, ConvertsEveryReadingExactlyAcrossClockAndSecondBoundaries) {
  // Clock k begins at ceil(k * 10^9 / 1193182) ns: 839, 1677, ...; a reading
  // that finds the clock of the one before must see where the next begins.
  Start({0, 838, 839, 1676, 1677, 5000, 5000, 999'999'999, 1'000'000'000, 1'000'000'838, 1'000'000'839,
         7'200'000'000'838, 7'200'000'000'839});
  std::vector<std::uint64_t> seen;
  for (int i = 0; i < 12; ++i) seen.push_back(CurrentInputClock());
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1, 1, 2, 5, 5, 1193181, 1193182, 1193182, 1193183, 8590910400,
                                               8590910401}));
}

// A delay that waited for the host clock would run into the reading limit and throw. One clock
// above the requested five is allowed.
TEST_F(ScriptedHostClockMachine, DelayEndsWhileTheHostClockStandsStill) {
  Start({0});
  const std::uint64_t start = CurrentInputClock();
  ASSERT_NO_THROW(DelayInputClocks(5));
  const std::uint64_t afterDelay = CurrentInputClock();
  EXPECT_GE(afterDelay, start + 5);
  EXPECT_LE(afterDelay, start + 6);
}

// 6 s are 7159092 clocks, or 109 whole ticks with 15668 clocks over. The 50 ms add 59659 clocks,
// enough to complete one more tick but not two.
TEST_F(ScriptedHostClockMachine, TickCountIsLeftAloneByAClockSetBack) {
  constexpr std::int64_t Ms = 1'000'000;
  Start({0, 6000 * Ms, 3000 * Ms, 3050 * Ms});
  const std::uint32_t ticks = TickCount();  // 109 ticks on
  EXPECT_EQ(TickCount(), ticks) << "set back by 3 s";
  EXPECT_EQ(TickCount(), ticks + 1) << "50 ms on from there: one tick, not the 3 s it was set back";
}

// Within back-to-back accesses the accesses after the first skip the tests
// and syncs of the general path. On a host clock that moves by 35 ns to 20 ms
// between readings (so ticks come between the readings, and while interrupts
// are disabled), readings taken as the timer library takes them, with accesses
// outside a run, a delay and a port-write hook set within one, must read what
// the general paths read.
unsigned PortWritesHooked = 0;
void CountPortWrite(std::uint16_t, std::uint8_t) { ++PortWritesHooked; }

// Every fourth step is 20 ms, about 23863 clocks or a third of a tick period; the others are 35 to
// 811 ns, less than one input clock. Readings thus fall within one clock, on either side of a
// clock edge and across ticks.
std::vector<std::int64_t> HostClockOfMixedSteps() {
  std::vector<std::int64_t> scriptNs = {0};
  for (std::int64_t i = 1; i < 400; ++i) scriptNs.push_back(scriptNs.back() + (i % 4 == 0 ? 20'000'000 : 35 + 97 * (i % 9)));
  return scriptNs;
}

// The script is handed out by reading number, so a host reading taken in one run but not in the
// other would shift the values after it and show up in the comparison.
std::vector<std::uint32_t> ReadingsOnTheHostClock(void (*program)(), bool generalOnly) {
  constexpr int Readings = 60;
  HostClockScriptNs = HostClockOfMixedSteps();
  HostClockReads = 0;
  SetHostClock(ScriptedHostClock);
  ResetMachine(ClockSource::Host);
  SetTickCount(0);  // not the time of day, which differs between the two runs
  UseGeneralModelOnly(generalOnly);
  PortWritesHooked = 0;
  program();
  std::vector<std::uint32_t> seen;
  for (int i = 0; i < Readings; ++i) {
    if (i % 5 == 3) DisableInterrupts();  // the ticks until the reading's run stay pending
    {
      const BackToBackAccesses accesses;
      DisableInterrupts();
      // Setting a hook inside the run means the latch command that follows calls it and lets go of
      // the held clock, so the tick count is read at a later host reading.
      if (i % 7 == 4) SetPortWriteHook(CountPortWrite);
      seen.push_back(LatchedCount());
      seen.push_back(ReadBiosWord(BiosTickCount));
      EnableInterrupts();
      SetPortWriteHook(nullptr);
      if (i % 6 == 2) {
        // These bytes are read without a latch after interrupts are enabled again; the delay then
        // drops the held clock, so the last two values come from a fresh reading.
        seen.push_back(ReadTwoBytes());
        DelayInputClocks(20'000);
        seen.push_back(LatchedCount());
        seen.push_back(ReadBiosWord(BiosTickCount));
      }
    }
    if (i % 3 == 1) seen.push_back(LatchedCount());  // every access reads the host clock
  }
  seen.push_back(TickCount());
  // Eight of the 60 passes set the hook, and each makes one port write under it, the latch
  // command.
  seen.push_back(PortWritesHooked);
  UseGeneralModelOnly(false);
  return seen;
}

TEST_F(ScriptedHostClockMachine, BackToBackAccessesReadAsTheGeneralPaths) {
  const std::vector<ShortcutCase> cases = {
      {"power-on: mode 3", [] {}},
      {"mode 2, 65536, as the timer library has it", [] { Program(Mode2, 0); }},
      {"mode 2, 1000", [] { Program(Mode2, 1000); }},
      {"mode 2, 65536 waiting for the reload from 1000", [] {
         Program(Mode2, 1000);
         WriteCount(0);
       }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadingsOnTheHostClock(c.program, false), ReadingsOnTheHostClock(c.program, true)) << c.what;
  }
}

TEST(HostMachine, DelayLastsAtLeastTheGivenClocks) {
  ResetMachine(ClockSource::Host);
  const std::uint64_t start = CurrentInputClock();
  DelayInputClocks(1200);
  EXPECT_GE(CurrentInputClock(), start + 1200);
}

void SleepAtEveryWrite(std::uint16_t, std::uint8_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// The limits are lower bounds because real time also passes between the calls: 2 ms are at least
// 2386 clocks and 1 ms at least 1193.
TEST(HostMachine, BackToBackAccessesShareOneClockReadingUntilTimeIsLetPass) {
  ResetMachine(ClockSource::Host);
  {
    const BackToBackAccesses accesses;
    const std::uint64_t first = CurrentInputClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(CurrentInputClock(), first) << "held";
    DelayInputClocks(100);
    const std::uint64_t afterDelay = CurrentInputClock();
    EXPECT_GE(afterDelay, first + 100 + 2 * InputClockHz / 1000) << "a delay takes the present";
    SetPortWriteHook(SleepAtEveryWrite);
    // No device answers at this port, but the hook is called for each port write, whatever the
    // port.
    WritePort(0x61, 0);
    EXPECT_GE(CurrentInputClock(), afterDelay + InputClockHz / 1000) << "so does a port-write hook";
    SetPortWriteHook(nullptr);
  }
  // The result is computed before the object's destructor ends the run, so it is still the held
  // clock; the read after the sleep must take a new one.
  const std::uint64_t held = [] {
    const BackToBackAccesses accesses;
    return CurrentInputClock();
  }();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GE(CurrentInputClock(), held + 2 * InputClockHz / 1000) << "released at the end";
}

// Holding one reading applies to the host clock; here both steps show within the same run, 5 and
// then 12.
TEST(SteppedClock, BackToBackAccessesSeeEveryStep) {
  ResetMachine(ClockSource::Stepped);
  const BackToBackAccesses accesses;
  AdvanceClock(5);
  EXPECT_EQ(CurrentInputClock(), 5u);
  AdvanceClock(7);
  EXPECT_EQ(CurrentInputClock(), 12u);
  ResetMachine(ClockSource::Host);
}

TEST(HostMachine, StartsWithTheTickCountAtTheLocalTimeOfDay) {
  const auto localTicks = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Noon is 43200 seconds, which scales to 786520 ticks, half of TicksPerDay.
    const auto seconds = static_cast<std::uint64_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
    return static_cast<std::int64_t>(seconds * TicksPerDay / 86400);
  };
  const std::int64_t before = localTicks();
  ResetMachine(ClockSource::Host);
  const auto ticks = static_cast<std::int64_t>(TickCount());
  const std::int64_t after = localTicks();
  // Whole seconds above give up to one second (19 ticks) less; around
  // midnight either side may have wrapped.
  const auto distance = [](std::int64_t a, std::int64_t b) {
    // The distance goes round the day: 3 ticks after midnight against 2 before it is 5. The next
    // line takes the shorter way round.
    const std::int64_t d = (a - b + TicksPerDay) % TicksPerDay;
    return std::min<std::int64_t>(d, TicksPerDay - d);
  };
  EXPECT_LE(std::min(distance(ticks, before), distance(ticks, after)), 20) << ticks;
}

TEST(HostMachine, InputClockRunsAt1193182HzOfTheSteadyClock) {
  ResetMachine(ClockSource::Host);
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t first = CurrentInputClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::uint64_t second = CurrentInputClock();
  const auto stop = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(stop - start).count();
  EXPECT_GT(second, first);
  // The clock reads lie inside the steady-clock bracket.
  EXPECT_LE(static_cast<double>(second - first), seconds * InputClockHz + 1);
  // The sleep lasts at least 50 ms, and rounding both readings down can cost less than one clock
  // of the difference.
  EXPECT_GE(static_cast<double>(second - first), 0.05 * InputClockHz - 1);
}

}  // namespace
