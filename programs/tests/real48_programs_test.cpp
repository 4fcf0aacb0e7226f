// The five 48-bit programs run as a user runs them: their screens byte for
// byte (numbers matched by pattern), where their text goes, failed writes and
// the user break.
#include "output_cases.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using kluven::testing::Destination;
using kluven::testing::ExpectFailedWriteReport;
using kluven::testing::Failure;
using kluven::testing::kDestinations;
using kluven::testing::kFailures;
using kluven::testing::OutputTo;
using kluven::testing::RunOptions;
using kluven::testing::RunProgram;
using kluven::testing::RunResult;

// A number written by FormatFixed in a field: its width, its decimals as
// shown, and, when the run fixes it, the value it must be near.
struct NumberField {
  std::size_t width;
  std::size_t decimals;
  std::optional<double> near;
  double tolerance;
};

struct Program {
  const char* name;
  const char* path;
  // The whole output; every ([^\r\n]+) group is a number field.
  const char* layout;
  std::vector<NumberField> fields;
  bool writesToTheTerminalItself;
};

const NumberField kSeconds{10, 6, std::nullopt, 0};
const NumberField kResolution{15, 11, 1.0, 1e-6};

const Program kPrograms[] = {
    {"kluven_hr", KLUVEN_HR_PATH,
     "KLUVEN BENCHMARK\r\n"
     "uses high resolution timing\\. Takes the tan of the arctan\r\n"
     "of the exponent of the natural log of the square root of the square\\.\r\n"
     "\r\n"
     "start\\.\\.\\.stop\r\n"
     "\r\n"
     "Total time for the 2500 iteration run is ([^\r\n]+) seconds\\.\r\n"
     "and resolution of 'A' =([^\r\n]+)\r\n",
     {kSeconds, kResolution}, true},
    {"kluven_math", KLUVEN_MATH_PATH,
     "KLUVEN \\(MATH\\) BENCHMARK start\\.\\.\\.stop!   Elapsed time was ([^\r\n]+) seconds\\.\r\n", {kSeconds},
     false},
    {"kluven_hrt", KLUVEN_HRT_PATH,
     "\r\n"
     "KLUVEN BENCHMARK, \\(with high resolution timers\\)\\.\r\n"
     "\r\n"
     "start\\.\\.\\.stop\r\n"
     "\r\n"
     "Elapsed time for 2500 iterations was ([^\r\n]+) seconds,\r\n"
     "and the resolution for 'A' was ([^\r\n]+)\r\n",
     {kSeconds, kResolution}, false},
    {"kluven_hrv", KLUVEN_HRV_PATH,
     "\r\n"
     "KLUVEN BENCHMARK, \\(vexa with high resolution timers\\)\\.\r\n"
     "\r\n"
     "start\\.\\.\\.stop\r\n"
     "\r\n"
     "Elapsed time for 2500 iterations was ([^\r\n]+) seconds,\r\n"
     "and the resolution for 'A' was ([^\r\n]+)\r\n",
     {kSeconds, kResolution}, false},
    {"kluven_tick", KLUVEN_TICK_PATH,
     "start\r\n"
     "stop\r\n"
     "elapsed time is ([^\r\n]+) seconds\r\n"
     "A =([^\r\n]+)\r\n",
     // The time comes in whole ticks; A of 100 or more fills its field and more.
     {{10, 2, std::nullopt, 0}, {16, 11, 2500.0, 1e-3}}, false},
};

// Test names: the program, then the case.
std::string ProgramName(const ::testing::TestParamInfo<Program>& test) { return test.param.name; }
template <typename Case>
std::string ProgramAndCaseName(const ::testing::TestParamInfo<std::tuple<Program, Case>>& test) {
  return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
}
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// Checks the output against the program's layout and each number against its
// field: blanks in front up to the width, digits, the point, the decimals.
void ExpectScreen(const Program& program, const std::string& out) {
  std::smatch match;
  ASSERT_TRUE(std::regex_match(out, match, std::regex(program.layout))) << "output:\n" << out;
  ASSERT_EQ(match.size(), program.fields.size() + 1);
  for (std::size_t i = 0; i < program.fields.size(); ++i) {
    const NumberField& field = program.fields[i];
    const std::string text = match[i + 1];
    const std::regex form(" *[0-9]+\\.[0-9]{" + std::to_string(field.decimals) + "}");
    EXPECT_TRUE(std::regex_match(text, form)) << "field " << i << ": [" << text << "]";
    EXPECT_EQ(text.size(), field.width) << "field " << i << ": [" << text << "]";
    if (field.near) {
      EXPECT_NEAR(std::stod(text), *field.near, field.tolerance) << "field " << i;
    }
  }
}

// A normal run: status 0, nothing on standard error, the screen on the
// terminal or on standard output, and nothing on the other.
void ExpectNormalRun(const Program& program, const RunResult& result, bool screenOnTerminal) {
  ASSERT_TRUE(result.exited) << "killed by signal " << result.signal;
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardError, "");
  ExpectScreen(program, screenOnTerminal ? result.terminal : result.standardOutput);
  EXPECT_EQ(screenOnTerminal ? result.standardOutput : result.terminal, "");
}

class ProgramScreen : public ::testing::TestWithParam<std::tuple<Program, Destination>> {};

TEST_P(ProgramScreen, WritesItsLayoutAndExitsWithZero) {
  const auto& [program, destination] = GetParam();
  ExpectNormalRun(program, RunProgram(program.path, destination.options),
                  destination.options.output == OutputTo::Terminal);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramScreen,
                         ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::ValuesIn(kDestinations)),
                         ProgramAndCaseName<Destination>);

class ProgramOnTerminalWithOutputToFile : public ::testing::TestWithParam<Program> {};

// The direct-video console writes on the screen whatever standard output is;
// the others follow standard output into the file.
TEST_P(ProgramOnTerminalWithOutputToFile, TextGoesWhereItsConsoleWrites) {
  const Program& program = GetParam();
  ExpectNormalRun(program, RunProgram(program.path, {OutputTo::File, true}), program.writesToTheTerminalItself);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramOnTerminalWithOutputToFile, ::testing::ValuesIn(kPrograms),
                         ProgramName);

class ProgramFailedWrite : public ::testing::TestWithParam<std::tuple<Program, Failure>> {};

// Without a terminal kluven_hr writes on standard output too, so it fails
// the same way.
TEST_P(ProgramFailedWrite, ReportsOneLineAndExitsWithOne) {
  const auto& [program, failure] = GetParam();
  ExpectFailedWriteReport(program.name, RunProgram(program.path, {failure.output, false}));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramFailedWrite,
                         ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::ValuesIn(kFailures)),
                         ProgramAndCaseName<Failure>);

class ProgramUserBreak : public ::testing::TestWithParam<Program> {};

// The break is pending from the start; the program meets it at its first
// write statement and ends there without a word.
TEST_P(ProgramUserBreak, EndsWithStatus255AndNoReport) {
  const Program& program = GetParam();
  RunOptions options{OutputTo::Pipe, false};
  options.interruptAtStart = true;
  const RunResult result = RunProgram(program.path, options);
  ASSERT_TRUE(result.exited) << "killed by signal " << result.signal;
  EXPECT_EQ(result.exitStatus, 255);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.standardOutput, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramUserBreak, ::testing::ValuesIn(kPrograms),
                         ProgramName);

}  // namespace
