/*
 * Runs the run time in a death test's child process, whose standard output is a scratch file, and
 * lets the parent read that file once the child has ended. Exit status and standard error are
 * matched by EXPECT_EXIT, the written text by Contents().
 */
#include "rtl/run_time.hpp"

#include "real48/real48.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "scoped_temp.hpp"

namespace {

// Standard output on a scratch file for the child of a death test.
class RunTimeOnFile : public ::testing::Test {
 protected:
  // Call only inside the child: it replaces descriptor 1 for the whole process, and does so before
  // the run time opens standard output.
  void StartOnFile() const {
    ::dup2(file_.descriptor(), 1);
    kluven::rtl::StartRunTime("rtl_test");
  }
  std::string Contents() const { return kluven::testing::ReadFile(file_.path()); }

  kluven::testing::ScopedTempFile file_{"kluven-rtl"};
};

// std::_Exit flushes no stdio buffers, so the text relies on ExitRunTime, evaluated first as its
// argument.
TEST_F(RunTimeOnFile, StatementsReachTheFileAtExit) {
  EXPECT_EXIT(
      {
        StartOnFile();
        kluven::rtl::Write("start...");
        kluven::rtl::WriteLine("stop");
        kluven::rtl::WriteLine("T =", std::string("  1.5"), " seconds.");
        std::_Exit(kluven::rtl::ExitRunTime(0));
      },
      ::testing::ExitedWithCode(0), "^$");
  // Pieces are joined without separators, and each line end is written as CR LF.
  EXPECT_EQ(Contents(), "start...stop\r\nT =  1.5 seconds.\r\n");
}

TEST_F(RunTimeOnFile, ArithmeticFaultPassesOnTheBufferedTextBeforeItsReport) {
  EXPECT_EXIT(
      {
        StartOnFile();
        kluven::rtl::Write("before the fault");
        volatile std::int32_t zero = 0;
        const kluven::Real48 quotient = kluven::Real48(1) / kluven::Real48(zero);
        kluven::rtl::Write(quotient.IsZero() ? "zero" : "not zero");
        std::_Exit(kluven::rtl::ExitRunTime(0));
      },
      ::testing::ExitedWithCode(200), "^Runtime error 200 at [0-9A-F]{4}:[0-9A-F]{4}");
  // Neither "zero" nor "not zero" follows, so the division itself ended the process.
  EXPECT_EQ(Contents(), "before the fault");
}

}  // namespace
