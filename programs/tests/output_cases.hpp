// The places a program's standard output can lead to in the process tests,
// shared by the tests of every program.
#pragma once

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

namespace kluven::testing {

// Where the screen is: standard output, or the terminal when the test gives
// the program one.
struct Destination {
  const char* name;
  RunOptions options;
};

inline void PrintTo(const Destination& destination, std::ostream* out) { *out << destination.name; }

inline const Destination kDestinations[] = {
    {"pipe", {OutputTo::Pipe, false}},
    {"file", {OutputTo::File, false}},
    {"terminal", {OutputTo::Terminal, true}},
};

// Standard outputs that cannot be written.
struct Failure {
  const char* name;
  OutputTo output;
};

inline void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

inline const Failure kFailures[] = {
    {"full_device", OutputTo::FullDevice},
    {"closed_pipe", OutputTo::ClosedPipe},
    {"closed_descriptor", OutputTo::ClosedDescriptor},
};

// A failed write: status 1 and one line on standard error naming the program.
inline void ExpectFailedWriteReport(const std::string& programName, const RunResult& result) {
  ASSERT_TRUE(result.exited) << "killed by signal " << result.signal;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(
      std::regex_match(result.standardError, std::regex(programName + ": cannot write standard output: [^\n]+\n")))
      << result.standardError;
}

}  // namespace kluven::testing
