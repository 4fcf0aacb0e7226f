#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

namespace {

using kluven::testing::OutputTo;
using kluven::testing::RunOptions;
using kluven::testing::RunProgram;

const std::string kProgram = KLUVEN_PLAIN_PATH;


class KluvenPlainOutput : public ::testing::TestWithParam<std::pair<const char*, RunOptions>> {};

std::string OutputOf(const kluven::testing::RunResult& result, const RunOptions& options) {
  return options.output == OutputTo::Terminal ? result.terminal : result.standardOutput;
}

TEST_P(KluvenPlainOutput, PrintsTwentyFourBytesAndExitsWithThePrintCount) {
  const RunOptions options = GetParam().second;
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
    ::testing::Values(std::make_pair("pipe", RunOptions{OutputTo::Pipe}),
                      std::make_pair("file", RunOptions{OutputTo::File}),
                      std::make_pair("terminal", RunOptions{OutputTo::Terminal, true})),
    [](const auto& test) { return std::string(test.param.first); });

TEST(KluvenPlain, SameBytesWhateverTheDestination) {
  const auto piped = RunProgram(kProgram, {OutputTo::Pipe});
  const auto filed = RunProgram(kProgram, {OutputTo::File});
  EXPECT_EQ(piped.standardOutput, filed.standardOutput);
}

class KluvenPlainFailedWrite : public ::testing::TestWithParam<std::pair<const char*, OutputTo>> {};

TEST_P(KluvenPlainFailedWrite, ReportsOneLineAndExitsWithOne) {
  const auto result = RunProgram(kProgram, {GetParam().second});
  ASSERT_TRUE(result.exited) << "killed by signal " << result.signal;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(std::regex_match(result.standardError,
                               std::regex("kluven_plain: cannot write standard output: [^\n]+\n")))
      << result.standardError;
}

INSTANTIATE_TEST_SUITE_P(Failures, KluvenPlainFailedWrite,
                         ::testing::Values(std::make_pair("full_device", OutputTo::FullDevice),
                                           std::make_pair("closed_pipe", OutputTo::ClosedPipe),
                                           std::make_pair("closed_descriptor", OutputTo::ClosedDescriptor)),
                         [](const auto& test) { return std::string(test.param.first); });

}  // namespace
