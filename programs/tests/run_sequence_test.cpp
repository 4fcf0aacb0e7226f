// A timed program's main body run in a child process on a pseudo-terminal,
// with the simulated interval timer's control port watched: what is on the
// screen when the timer hardware is set up, when timer 1 starts and stops for
// the timed run, and when the hardware is restored; and the printer device's
// mode at the end. Built once per timed program, with that program's source
// compiled in and its main renamed ProgramMain.
#include "pc/pc.hpp"
#include "pc/simulation.hpp"
#include "printer/device_information.hpp"
#include "printer/printer_device.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

int ProgramMain();

namespace {

constexpr std::uint8_t kSetRateGenerator = 0x34;
constexpr std::uint8_t kLatchCount = 0x00;
constexpr std::uint8_t kRestoreSquareWave = 0x36;
// The library's calibration takes 100 start/stop pairs, one latch each, so the
// timed run's StartTimer(1) is the 201st latch and its StopTimer(1) the 202nd.
constexpr int kTimedStartLatch = 201;
constexpr int kTimedStopLatch = 202;

int Master = -1;
std::string Screen;
int Latches = 0;
std::string AtSetUp;
std::string AtTimedStart;
std::string AtTimedStop;
std::string AtRestore;
bool SetUpSeen = false;
bool RestoreSeen = false;

// Reads what has reached the terminal, waiting at most `waitMs` for each more.
void ReadScreen(int waitMs) {
  pollfd ready{Master, POLLIN, 0};
  while (::poll(&ready, 1, waitMs) > 0) {
    char buffer[512];
    const ssize_t n = ::read(Master, buffer, sizeof buffer);
    if (n <= 0) {
      return;
    }
    Screen.append(buffer, static_cast<std::size_t>(n));
  }
}

// Text already written reaches the master side a little later; wait for it.
void ReadScreenUntil(std::string_view ending) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Screen.ends_with(ending) && std::chrono::steady_clock::now() < deadline) {
    ReadScreen(50);
  }
  ReadScreen(100);  // and anything that should not be there
}

void WatchControlPort(std::uint16_t port, std::uint8_t value) {
  if (port != kluven::pc::TimerControlPort) {
    return;
  }
  if (value == kSetRateGenerator && !SetUpSeen) {
    SetUpSeen = true;
    ReadScreen(100);
    AtSetUp = Screen;
  } else if (value == kLatchCount) {
    ++Latches;
    if (Latches == kTimedStartLatch) {
      ReadScreenUntil("start...");
      AtTimedStart = Screen;
    } else if (Latches == kTimedStopLatch) {
      ReadScreen(100);
      AtTimedStop = Screen;
    }
  } else if (value == kRestoreSquareWave && !RestoreSeen) {
    RestoreSeen = true;
    ReadScreen(100);
    AtRestore = Screen;
  }
}

// The program gets the pseudo-terminal as its controlling terminal and as
// standard output.
void RunOnTerminal() {
  ::setsid();
  int slave = -1;
  if (::openpty(&Master, &slave, nullptr, nullptr, nullptr) != 0) {
    std::_Exit(90);
  }
  termios mode{};
  ::tcgetattr(slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(slave, TCSANOW, &mode);
  ::ioctl(slave, TIOCSCTTY, 0);
  ::dup2(slave, 1);
  ::close(slave);

  kluven::pc::ResetMachine(kluven::pc::ClockSource::Host);
  kluven::pc::SetPortWriteHook(WatchControlPort);
}

void Complain(std::string& problems, const char* what, const std::string& screen) {
  problems += what;
  problems += " [";
  for (const char c : screen) {
    problems += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  problems += "]\n";
}

TEST(RunSequence, TextAroundTheTimedRunAndThePrinterMode) {
  EXPECT_EXIT(
      {
        RunOnTerminal();
        const int status = ProgramMain();
        ReadScreen(100);

        std::string problems;
        if (status != 0) {
          problems += "exit status " + std::to_string(status) + "\n";
        }
        if (!SetUpSeen || !AtSetUp.empty()) {
          Complain(problems, "text before the timer set-up:", AtSetUp);
        }
        if (Latches < kTimedStopLatch || !AtTimedStart.ends_with("start...") ||
            AtTimedStart.size() != std::string_view(KLUVEN_OPENING_TEXT).size()) {
          Complain(problems, "screen when the timed run started:", AtTimedStart);
        }
        if (AtTimedStop != AtTimedStart) {
          Complain(problems, "text written during the timed run:", AtTimedStop);
        }
        if (!RestoreSeen || AtRestore != AtTimedStart) {
          Complain(problems, "text written before the hardware was restored:", AtRestore);
        }
        if (!Screen.starts_with(std::string(KLUVEN_OPENING_TEXT) + "stop")) {
          Complain(problems, "screen at the end:", Screen);
        }
        const auto information = kluven::printer::GetDeviceInformation(kluven::printer::PrinterHandle());
        const bool raw = !information.failed && (information.word & kluven::printer::RawModeBit) != 0;
        if (information.failed || raw != KLUVEN_PRINTER_RAW) {
          problems += "printer device word " + std::to_string(information.word) + "\n";
        }
        ::write(2, problems.data(), problems.size());
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
