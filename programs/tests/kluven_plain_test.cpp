/*
 * Runs the built program as a child process against each destination and failure of the shared
 * tables and checks its bytes, exit status and error text.
 */
#include "output_cases.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

namespace {

using kluven::testing::Destination;
using kluven::testing::ExpectFailedWriteReport;
using kluven::testing::Failure;
using kluven::testing::kDestinations;
using kluven::testing::kFailures;
using kluven::testing::OutputTo;
using kluven::testing::RunOptions;
using kluven::testing::RunProgram;

const std::string kProgram = KLUVEN_PLAIN_PATH;

class KluvenPlainOutput : public ::testing::TestWithParam<Destination> {};

// A terminal run's text is captured apart from that of the other destinations, so the choice
// follows the options of the run.
std::string OutputOf(const kluven::testing::RunResult& result, const RunOptions& options) {
  return options.output == OutputTo::Terminal ? result.terminal : result.standardOutput;
}

TEST_P(KluvenPlainOutput, PrintsTwentyFourBytesAndExitsWithThePrintCount) {
  const RunOptions options = GetParam().options;
  const auto result = RunProgram(kProgram, options);
  const std::string out = OutputOf(result, options);

  ASSERT_TRUE(result.exited);
  // The print counts 22 characters: 5 for "\na = ", 16 for the number and 1 for the last newline.
  // Each of the two newlines gains a carriage return on output, which makes 24 bytes.
  EXPECT_EQ(result.exitStatus, 22);
  EXPECT_EQ(result.standardError, "");
  ASSERT_EQ(out.size(), 24U) << out;
  std::smatch match;
  // A is close to 2500 after 2499 passes, so A / 2500 is close to 1; a result just below 1 prints
  // with a leading 0.
  ASSERT_TRUE(std::regex_match(out, match, std::regex("\r\na = ([01]\\.[0-9]{14})\r\n"))) << out;
  EXPECT_NEAR(std::stod(match[1]), 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, KluvenPlainOutput,
    ::testing::ValuesIn(kDestinations),
    [](const auto& test) { return std::string(test.param.name); });

TEST(KluvenPlain, SameBytesWhateverTheDestination) {
  const auto piped = RunProgram(kProgram, {OutputTo::Pipe});
  const auto filed = RunProgram(kProgram, {OutputTo::File});
  EXPECT_EQ(piped.standardOutput, filed.standardOutput);
}

class KluvenPlainFailedWrite : public ::testing::TestWithParam<Failure> {};

TEST_P(KluvenPlainFailedWrite, ReportsOneLineAndExitsWithOne) {
  ExpectFailedWriteReport("kluven_plain", RunProgram(kProgram, {GetParam().output}));
}

INSTANTIATE_TEST_SUITE_P(Failures, KluvenPlainFailedWrite,
                         ::testing::ValuesIn(kFailures),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
