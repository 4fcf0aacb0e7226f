// A 48-bit program's main body on a host clock that stands still or is set
// back, each run in a child process: it ends as it does on a good clock, with
// its whole text and no negative time, and a Ctrl-C during its timing ends it
// at its next write with status 255, as on a good clock. Built once per
// program, with its source compiled in and its main renamed ProgramMain.
#include "pc/simulation.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int ProgramMain();

namespace {

using Nanoseconds = std::int64_t;
constexpr Nanoseconds Us = 1000;
constexpr Nanoseconds Ms = 1000 * Us;
constexpr Nanoseconds Hour = 3'600'000 * Ms;

struct ClockFault {
  const char* name;
  // The host clock's reading i (the first is 0), from a fixed instant.
  Nanoseconds (*reading)(std::int64_t i);
  // No time passes in the program's timing: its time shows as 0.
  bool standsStill;
};

const ClockFault kFaults[] = {
    {"stands still", [](std::int64_t) { return Nanoseconds{0}; }, true},
    {"stands still after its first readings", [](std::int64_t i) { return std::min<std::int64_t>(i, 3) * Us; }, true},
    {"runs backwards", [](std::int64_t i) { return -i * Ms; }, true},
    {"set back an hour, before the machine's start, then on", [](std::int64_t i) { return i == 0 ? 0 : i * Us - Hour; },
     false},
    {"set back a millisecond at every other reading", [](std::int64_t i) { return i * Us - (i % 2) * Ms; }, false},
};

const ClockFault* Fault = nullptr;
std::int64_t Reads = 0;
std::int64_t BreakAtRead = -1;

// A normal run reads the clock a few hundred times; a program that waits for
// it to move would read it for ever.
constexpr std::int64_t ReadLimit = 1'000'000;

std::chrono::steady_clock::time_point FaultyHostClock() {
  const std::int64_t i = Reads++;
  if (i == ReadLimit) {
    static constexpr char kWaiting[] = "the program waits for the host clock to move\n";
    ::write(2, kWaiting, sizeof kWaiting - 1);
    std::_Exit(3);
  }
  if (i == BreakAtRead) ::raise(SIGINT);  // Ctrl-C while the program times its run
  return std::chrono::steady_clock::time_point(std::chrono::hours(100)) + std::chrono::nanoseconds(Fault->reading(i));
}

// In the child: no terminal (kluven_hr then writes on standard output), that
// file as standard output, the fault in force, and a limit that ends a run
// that hangs instead of the whole test.
[[noreturn]] void RunProgram(const ClockFault& fault, std::int64_t breakAtRead, std::FILE* output) {
  ::setsid();
  ::dup2(::fileno(output), 1);
  ::alarm(30);
  Fault = &fault;
  BreakAtRead = breakAtRead;
  kluven::pc::SetHostClock(FaultyHostClock);
  std::_Exit(ProgramMain());
}

std::string Contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(ClockFault, ProgramEndsNormally) {
  for (const ClockFault& fault : kFaults) {
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    EXPECT_EXIT(RunProgram(fault, -1, output), ::testing::ExitedWithCode(0), "^$") << fault.name;
    const std::string text = Contents(output);
    EXPECT_NE(text.find("stop"), std::string::npos) << fault.name << ": " << text;
    EXPECT_TRUE(text.ends_with("\r\n")) << fault.name << ": " << text;
    EXPECT_EQ(text.find('-'), std::string::npos) << fault.name << ": no negative figure: " << text;
    if (fault.standsStill) {
      EXPECT_NE(text.find(KLUVEN_ZERO_TIME), std::string::npos) << fault.name << ": " << text;
    }
  }
}

TEST(ClockFault, CtrlCEndsTheProgramAtItsNextWrite) {
  // The second reading comes inside the timer library's or the stopwatch's
  // work, before "stop" is written.
  for (const ClockFault& fault : kFaults) {
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    EXPECT_EXIT(RunProgram(fault, 1, output), ::testing::ExitedWithCode(255), "^$") << fault.name;
    const std::string text = Contents(output);
    EXPECT_EQ(text.find("stop"), std::string::npos) << fault.name << ": " << text;
  }
}

}  // namespace
