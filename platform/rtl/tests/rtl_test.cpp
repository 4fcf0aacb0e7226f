/*
 * Runs the run time in child processes whose descriptor 1 is a scratch file, then reads that file
 * in the parent to see which bytes arrived.
 */
#include "rtl/run_time.hpp"

#include "real48/real48.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Standard output on a scratch file for the child of a death test.
class RunTimeOnFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GE(descriptor_ = ::mkstemp(name_), 0); }
  void TearDown() override {
    ::close(descriptor_);
    ::unlink(name_);
  }
  void StartOnFile() const {
    ::dup2(descriptor_, 1);
    // The redirection above comes first, so that the console opens on the scratch file.
    kluven::rtl::StartRunTime("rtl_test");
  }
  std::string Contents() const {
    std::ifstream in(name_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  char name_[32] = "/tmp/kluven-rtl-XXXXXX";
  int descriptor_ = -1;
};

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
  // Each "\n" arrives as "\r\n", and Write adds nothing of its own, so "start..." and "stop" share
  // a line.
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
  // The child ends with status 200 in the division, before the second Write and ExitRunTime, so
  // the first text must reach the file without them.
  EXPECT_EQ(Contents(), "before the fault");
}

}  // namespace
