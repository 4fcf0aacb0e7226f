#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <regex>
#include <string>

namespace {

using kluven::testing::OutputTo;
using kluven::testing::RunOptions;
using kluven::testing::RunProgram;

const std::string kProgram = KLUVEN_PLAIN_PATH;


struct Destination {
  const char* name;
  RunOptions options;
};

void PrintTo(const Destination& destination, std::ostream* out) { *out << destination.name; }

class KluvenPlainOutput : public ::testing::TestWithParam<Destination> {};

std::string OutputOf(const kluven::testing::RunResult& result, const RunOptions& options) {
  return options.output == OutputTo::Terminal ? result.terminal : result.standardOutput;
}

TEST_P(KluvenPlainOutput, PrintsTwentyFourBytesAndExitsWithThePrintCount) {
  const RunOptions options = GetParam().options;
  const auto result = RunProgram(kProgram, options);
  const std::string out = OutputOf(result, options);

  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 22);
  EXPECT_EQ(result.standardError, "");
  ASSERT_EQ(out.size(), 24U) << out;
  std::smatch match;
  ASSERT_TRUE(std::regex_match(out, match, std::regex("\r\na = ([01]\\.[0-9]{14})\r\n"))) << out;
  EXPECT_NEAR(std::stod(match[1]), 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, KluvenPlainOutput,
    ::testing::Values(Destination{"pipe", {OutputTo::Pipe}}, Destination{"file", {OutputTo::File}},
                      Destination{"terminal", {OutputTo::Terminal, true}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(KluvenPlain, SameBytesWhateverTheDestination) {
  const auto piped = RunProgram(kProgram, {OutputTo::Pipe});
  const auto filed = RunProgram(kProgram, {OutputTo::File});
  EXPECT_EQ(piped.standardOutput, filed.standardOutput);
}

struct Failure {
  const char* name;
  OutputTo output;
};

void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

class KluvenPlainFailedWrite : public ::testing::TestWithParam<Failure> {};

TEST_P(KluvenPlainFailedWrite, ReportsOneLineAndExitsWithOne) {
  const auto result = RunProgram(kProgram, {GetParam().output});
  ASSERT_TRUE(result.exited) << "killed by signal " << result.signal;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(std::regex_match(result.standardError,
                               std::regex("kluven_plain: cannot write standard output: [^\n]+\n")))
      << result.standardError;
}

INSTANTIATE_TEST_SUITE_P(Failures, KluvenPlainFailedWrite,
                         ::testing::Values(Failure{"full_device", OutputTo::FullDevice},
                                           Failure{"closed_pipe", OutputTo::ClosedPipe},
                                           Failure{"closed_descriptor", OutputTo::ClosedDescriptor}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
