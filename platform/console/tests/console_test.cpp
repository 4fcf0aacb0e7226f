/*
 * Checks console output, break handling and device descriptors by their outside effects: the exact
 * bytes in a scratch file, the exit status and the text on standard error. Cases that end the
 * process or close a standard handle run inside EXPECT_EXIT, in a child process. The scratch file
 * belongs to the fixture, so the parent can still read what the child wrote before it ended.
 */
#include "console/device_handle.hpp"
#include "console/standard_output.hpp"
#include "console/user_break.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scoped_temp.hpp"

namespace {

using kluven::console::CloseStandardOutput;
using kluven::console::FirstDeviceHandle;
using kluven::console::InstallBreakHandler;
using kluven::console::OpenDeviceHandle;
using kluven::console::OpenStandardOutput;
using kluven::console::RedirectStandardOutput;
using kluven::console::WriteStandardOutput;

// A scratch file the console writes into, read back by the test.
class ConsoleFile : public ::testing::Test {
 protected:
  std::string Contents() const { return kluven::testing::ReadFile(file_.path()); }
  // Console on the file, as a program's standard output would be.
  void OpenOnFile() const {
    OpenStandardOutput("console_test");
    // Has to follow the open, which starts on descriptor 1 and supplies the program name for
    // failure reports.
    RedirectStandardOutput(file_.descriptor(), "the file");
  }

  kluven::testing::ScopedTempFile file_{"kluven-console"};
};

TEST_F(ConsoleFile, OneStatementOfSeveralPiecesWithLineEnds) {
  OpenOnFile();
  WriteStandardOutput({"T =", {2, "4.218765"}, " seconds\n"});
  WriteStandardOutput({{5000, "1.0"}});  // more blanks than the buffer holds
  WriteStandardOutput("\n");
  EXPECT_EQ(CloseStandardOutput(0), 0);
  EXPECT_EQ(Contents(), "T =  4.218765 seconds\r\n" + std::string(5000, ' ') + "1.0\r\n");
}

TEST_F(ConsoleFile, BreakEndsAtTheNextStatementWithEarlierTextKept) {
  // Both 0 and 255 end the child, but only 255 shows that the second write acted on the break;
  // `_Exit` flushes nothing itself.
  EXPECT_EXIT(
      {
        OpenOnFile();
        InstallBreakHandler();
        WriteStandardOutput("start...");
        std::raise(SIGINT);
        WriteStandardOutput("stop\n");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(255), "^$");
  EXPECT_EQ(Contents(), "start...");
}

TEST_F(ConsoleFile, BreakWithNoFurtherStatementEndsAtTheClose) {
  // A close that returns gives 0 or 3, never the expected 255.
  EXPECT_EXIT(
      {
        OpenOnFile();
        InstallBreakHandler();
        WriteStandardOutput("stop\n");
        std::raise(SIGINT);
        std::_Exit(CloseStandardOutput(0) == 0 ? 0 : 3);
      },
      ::testing::ExitedWithCode(255), "^$");
  EXPECT_EQ(Contents(), "stop\r\n");
}

TEST_F(ConsoleFile, FailedWriteNamesTheDestination) {
  // /dev/full opens normally and then fails writes with ENOSPC, so the error arises after the
  // redirection.
  EXPECT_EXIT(
      {
        OpenStandardOutput("console_test");
        RedirectStandardOutput(::open("/dev/full", O_WRONLY), "the terminal");
        WriteStandardOutput("text\n");
        std::_Exit(CloseStandardOutput(0));
      },
      ::testing::ExitedWithCode(1), "^console_test: cannot write the terminal: [^\n]+\n$");
}

TEST(DeviceHandle, NeverTakesTheSlotOfAClosedStandardHandle) {
  // With 1 closed, a plain open would return the lowest free descriptor, possibly 1 itself.
  EXPECT_EXIT(
      {
        ::close(1);
        const int handle = OpenDeviceHandle("/dev/null");
        const bool standardStillClosed = ::fcntl(1, F_GETFD) == -1;
        std::_Exit(handle >= FirstDeviceHandle && standardStillClosed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DeviceHandle, MissingDeviceGivesMinusOne) {
  EXPECT_EQ(OpenDeviceHandle("/nonexistent/device"), -1);
}

}  // namespace
