/*
 * Checks how ParseOptions turns a command line into either a plan or a problem text, and that
 * HelpText shows options with their defaults. The option tests pass their words to Parse, which
 * builds an argv and returns what ParseOptions made of it. Accepted input is checked field by
 * field in the plan's timing, steps and output parts. Rejected input must give no plan and one
 * exact message, so rewording a message in the parser means changing the table here too.
 */
#include "suite/options.hpp"

#include "suite/arithmetics/arithmetic.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// Puts a program name in front, as main's argv[0], so the tests list only the arguments: Parse({})
// calls ParseOptions with a count of 1. The words are taken by value because argv needs writable
// characters.
ParsedOptions Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "kluven_suite");
  std::vector<char*> argv;
  // The pointers are taken after the insert, which may move the strings; adding a word later could
  // leave them dangling.
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  // The closing null mirrors main's argv[argc]. It is not counted, as the count comes from
  // `words`.
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(words.size()), argv.data());
}

TEST(ParseOptions, DefaultsAreEveryArithmeticOfTheBuildAndAboutASecondOfPasses) {
  const ParsedOptions parsed = Parse({});
  // ASSERT rather than EXPECT, because the lines below dereference the plan: a failed parse has to
  // end the test here, with its problem printed.
  ASSERT_TRUE(parsed.plan) << parsed.problem;
  EXPECT_EQ(parsed.plan->task, Task::Time);
  // Compared with the list the program itself reports, so the test needs no change when a build
  // has other arithmetics.
  EXPECT_EQ(parsed.plan->timing.arithmetics, AvailableArithmetics());
  EXPECT_EQ(parsed.plan->timing.iterations, 2500);
  EXPECT_FALSE(parsed.plan->timing.trajectories);
  EXPECT_EQ(parsed.plan->output.format, Format::Table);
  EXPECT_TRUE(parsed.plan->output.output.empty());
  EXPECT_TRUE(parsed.plan->output.plot.empty());
  EXPECT_TRUE(parsed.plan->output.progress);
}

TEST(ParseOptions, TakesEveryOptionWithItsValue) {
  // Mixes the two ways to give a value, a separate word and '=' in the same word, and ends with a
  // flag that takes none.
  const ParsedOptions parsed = Parse({"--arith", "real48,double", "--iterations=10", "--passes", "3", "--warmup",
                                      "0", "--format", "json", "--output", "out.json", "--plot=p.svg", "--quiet"});
  ASSERT_TRUE(parsed.plan) << parsed.problem;
  const TimingPlan& t = parsed.plan->timing;
  // The list keeps the order given on the command line.
  EXPECT_EQ(t.arithmetics, (std::vector<std::string>{"real48", "double"}));
  EXPECT_EQ(t.iterations, 10);
  EXPECT_EQ(t.leastRounds, 3);
  // Zero is valid for --warmup, whereas --passes starts at 1.
  EXPECT_EQ(t.warmupPasses, 0);
  // No option here asks for trajectories directly: --plot switches them on, and without it they
  // stay off, as the defaults test shows.
  EXPECT_TRUE(t.trajectories) << "for the plot";
  const OutputPlan& o = parsed.plan->output;
  EXPECT_EQ(o.format, Format::Json);
  EXPECT_EQ(o.output, "out.json");
  EXPECT_EQ(o.plot, "p.svg");
  EXPECT_FALSE(o.progress);
}

TEST(ParseOptions, StepsHelpAndVersionAreTasksOfTheirOwn) {
  const ParsedOptions steps = Parse({"--steps", "--arith", "float", "--iterations", "7"});
  ASSERT_TRUE(steps.plan) << steps.problem;
  EXPECT_EQ(steps.plan->task, Task::Steps);
  // With --steps, the shared options --arith and --iterations fill the plan's steps part instead
  // of its timing part.
  EXPECT_EQ(steps.plan->steps.arithmetics, (std::vector<std::string>{"float"}));
  EXPECT_EQ(steps.plan->steps.iterations, 7);
  // Help wins even though --steps came first.
  EXPECT_EQ(Parse({"--steps", "--help"}).plan->task, Task::Help);
  EXPECT_EQ(Parse({"--version"}).plan->task, Task::Version);
}

TEST(ParseOptions, TakesTheMeasurementOptions) {
  const ParsedOptions parsed = Parse({"--seed", "18446744073709551615", "--min-time=2.5", "--min-sample-time",
                                      "0.001", "--time-unit", "ms", "--compare", "base.json", "--fail-on-slowdown"});
  ASSERT_TRUE(parsed.plan) << parsed.problem;
  const TimingPlan& t = parsed.plan->timing;
  // The largest 64-bit unsigned value, 2^64 - 1, which a signed or floating-point conversion would
  // not keep. One more is rejected in the table of bad input.
  EXPECT_EQ(t.seed, 18446744073709551615ULL);
  EXPECT_EQ(t.minTimeSeconds, 2.5);
  EXPECT_EQ(t.minSampleSeconds, 0.001);
  const OutputPlan& o = parsed.plan->output;
  EXPECT_EQ(o.timeUnit, TimeUnit::Milliseconds);
  EXPECT_EQ(o.baseline, "base.json");
  EXPECT_TRUE(o.failOnSlowdown);
  // Parsed again without options, to show that these fields are told apart from given values: the
  // seed and the sample time test false until set.
  const ParsedOptions defaults = Parse({});
  EXPECT_FALSE(defaults.plan->timing.seed) << "drawn at the start";
  EXPECT_FALSE(defaults.plan->timing.minSampleSeconds) << "from the clock's resolution";
  EXPECT_EQ(defaults.plan->timing.minTimeSeconds, kDefaultMinTimeSeconds);
}

TEST(ParseOptions, SecondsAndFractionsTakeEveryFormStrtodReads) {
  // Each text goes to three options with different ranges, so a value added here must be above 0
  // for --min-sample-time and at most 1 for --noise-threshold. The hexadecimal form 0x1p-3 is 1 *
  // 2^-3 = 0.125.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1e-6", 1e-6}, {"2E-1", 0.2}, {".5", 0.5}, {"1.", 1}, {"+0.25", 0.25}, {"0x1p-3", 0.125}};
  for (const auto& c : cases) {
    // --against is used without --compare, since the parser refuses the two together.
    const ParsedOptions parsed = Parse({"--min-sample-time", c.text, "--min-time", c.text, "--noise-threshold", c.text,
                                        "--against", "other", "--processes", "7"});
    ASSERT_TRUE(parsed.plan) << c.text << ": " << parsed.problem;
    // Exact equality is intended: text and literal should both become the same nearest double.
    EXPECT_EQ(parsed.plan->timing.minSampleSeconds, c.value) << c.text;
    EXPECT_EQ(parsed.plan->timing.minTimeSeconds, c.value) << c.text;
    EXPECT_EQ(parsed.plan->output.noiseThreshold, c.value) << c.text;
    EXPECT_EQ(parsed.plan->timing.against, "other");
    EXPECT_EQ(parsed.plan->timing.processes, 7);
  }
}

TEST(ParseOptions, AbbreviatedGivenWithEqualsOrRepeatedAsDocumented) {
  // Both the passes and the format are checked for every row, so a row about one of them carries
  // the default of the other. "--pass" is accepted because only --passes begins with it, while
  // "--p" also fits --plot and --processes and is refused below. `why` serves only the failure
  // messages.
  const struct {
    std::vector<std::string> words;
    int passes;
    Format format;
    const char* why;
  } cases[] = {
      {{"--pass", "4"}, 4, Format::Table, "a prefix that names one option"},
      {{"--passes=5"}, 5, Format::Table, "the value after '='"},
      {{"--passes", "5", "--passes", "7"}, 7, Format::Table, "repeated: the last value"},
      {{"--output", "r.json"}, kDefaultLeastRounds, Format::Json, "the format from the output's extension"},
      {{"--output", "r.csv"}, kDefaultLeastRounds, Format::Csv, ".csv"},
      {{"--output", "r.md"}, kDefaultLeastRounds, Format::Markdown, ".md"},
      {{"--output", "r.json.txt"}, kDefaultLeastRounds, Format::Table, "another extension: a table"},
      {{"--format", "table", "--output", "r.json"}, kDefaultLeastRounds, Format::Table, "a format given wins over the extension"},
      {{"--output", "r.md", "--format=gbench"}, kDefaultLeastRounds, Format::GbenchJson, "in either order"},
  };
  for (const auto& c : cases) {
    const ParsedOptions parsed = Parse(c.words);
    ASSERT_TRUE(parsed.plan) << c.why << ": " << parsed.problem;
    EXPECT_EQ(parsed.plan->timing.leastRounds, c.passes) << c.why;
    EXPECT_EQ(parsed.plan->output.format, c.format) << c.why;
  }
}

TEST(ParseOptions, NamesTheProblemWithBadInput) {
  // The rows pin down which message wins as well as its wording. For --iterations, 0 is "must be
  // positive" but -3 is out of range; for --warmup, -1 is out of range but "-0" is not a whole
  // number. A count too long for 64 bits is still a range problem, quoted in full. 1e-400 is below
  // the smallest double and so reads as zero, which the open bound of --min-sample-time excludes.
  // In the expected texts "\\n" stands for two characters, a backslash and an n.
  const struct {
    std::vector<std::string> words;
    const char* problem;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--passes"}, "option '--passes' needs a value"},
      {{"--arith", "double,quad"}, "--arith: unknown arithmetic 'quad'"},
      {{"--arith", "double,"}, "--arith: unknown arithmetic ''"},
      {{"--arith", "double,double"}, "--arith: 'double' is listed twice"},
      {{"--arith", "mpfr:1"}, "--arith: mpfr precision 1 is out of range 2..1024"},
      {{"--iterations", "12x"}, "--iterations: '12x' is not a whole number"},
      {{"--iterations", ""}, "--iterations: '' is not a whole number"},
      {{"--iterations", "0"}, "--iterations: must be positive, not 0"},
      {{"--iterations", "-3"}, "--iterations: -3 is out of range 1..100000000"},
      {{"--iterations", "100000001"}, "--iterations: 100000001 is out of range 1..100000000"},
      {{"--passes", "99999999999999999999999"}, "--passes: 99999999999999999999999 is out of range 1..1000000"},
      {{"--passes", "0"}, "--passes: must be positive, not 0"},
      {{"--warmup", "-1"}, "--warmup: -1 is out of range 0..1000000"},
      {{"--format", "xml"}, "--format: unknown format 'xml' (table, csv, json, markdown or gbench)"},
      {{"--output", ""}, "--output: the file name is empty"},
      {{"--p", "3"}, "option '--p' is ambiguous: --passes,--plot,--processes"},
      {{"--min=1"}, "option '--min=1' is ambiguous: --min-time,--min-sample-time"},
      {{"--min-time", "-1"}, "--min-time: '-1' is out of range [0, 86400] seconds"},
      {{"--min-time", "86401"}, "--min-time: '86401' is out of range [0, 86400] seconds"},
      {{"--min-time", "9e9"}, "--min-time: '9e9' is out of range [0, 86400] seconds"},
      {{"--min-sample-time", "0"}, "--min-sample-time: '0' is out of range (0, 86400] seconds"},
      {{"--min-sample-time", "1e-400"}, "--min-sample-time: '1e-400' is out of range (0, 86400] seconds"},
      {{"--min-time", "inf"}, "--min-time: 'inf' is not a number of seconds"},
      {{"--min-time", "nan"}, "--min-time: 'nan' is not a number of seconds"},
      {{"--min-time", " 1"}, "--min-time: ' 1' is not a number of seconds"},
      {{"--min-time", "1s"}, "--min-time: '1s' is not a number of seconds"},
      {{"--min-time", ""}, "--min-time: '' is not a number of seconds"},
      {{"--noise-threshold", "2"}, "--noise-threshold: '2' is out of range [0, 1]"},
      {{"--noise-threshold", "1%"}, "--noise-threshold: '1%' is not a fraction (0.01 is 1 %)"},
      {{"--processes", "0"}, "--processes: must be positive, not 0"},
      {{"--compare", "a.json", "--against", "b"}, "--compare and --against are one comparison each: give one"},
      {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number 0..18446744073709551615"},
      {{"--seed", "+1"}, "--seed: '+1' is not a whole number 0..18446744073709551615"},
      {{"--time-unit", "min"}, "--time-unit: unknown unit 'min' (ns, us, ms or s)"},
      {{"--fail-on-slowdown"}, "--fail-on-slowdown needs --compare or --against"},
      // A count is decimal digits and nothing else.
      {{"--iterations", "\t5"}, "--iterations: '\\t5' is not a whole number"},
      {{"--iterations", "\n5"}, "--iterations: '\\n5' is not a whole number"},
      {{"--iterations", " 5"}, "--iterations: ' 5' is not a whole number"},
      {{"--iterations", "+5"}, "--iterations: '+5' is not a whole number"},
      {{"--passes", "5 "}, "--passes: '5 ' is not a whole number"},
      {{"--warmup", "-0"}, "--warmup: '-0' is not a whole number"},
      {{"--warmup", "0x10"}, "--warmup: '0x10' is not a whole number"},
      // What was given is quoted, with its control characters escaped.
      {{"--colour\n--arith=x"}, "unknown option '--colour\\n--arith=x'"},
      {{"-\033"}, "unknown option '-\\x1b'"},
      {{"a\rb"}, "unexpected argument 'a\\rb'"},
      {{"--arith", "double,\033[31mred"}, "--arith: unknown arithmetic '\\x1b[31mred'"},
      {{"--arith", "mpfr:6\n4"}, "--arith: mpfr precision '6\\n4' is not a whole number"},
      {{"--arith", "it's"}, "--arith: unknown arithmetic 'it\\'s'"},
      {{"--format", "csv\n"}, "--format: unknown format 'csv\\n' (table, csv, json, markdown or gbench)"},
  };
  for (const auto& c : cases) {
    const ParsedOptions parsed = Parse(c.words);
    // EXPECT lets the loop go on, so one run reports all the rows that fail.
    EXPECT_FALSE(parsed.plan) << c.problem;
    EXPECT_EQ(parsed.problem, c.problem);
  }
}

TEST(HelpText, ShowsEveryOptionWithItsDefault) {
  const std::string help = HelpText();
  // The list is kept by hand: a new option is checked only once it is added here.
  for (const char* option : {"--arith", "--iterations", "--passes", "--warmup", "--min-time", "--min-sample-time",
                             "--seed", "--format", "--time-unit", "--output", "--plot", "--compare",
                             "--fail-on-slowdown", "--processes", "--against", "--noise-threshold", "--quiet",
                             "--help", "--version"}) {
    // The line break and two spaces tie the match to the start of an option's entry, so a mention
    // inside another description does not count.
    const std::size_t at = help.find(std::string("\n  ") + option);
    // Must stop here when nothing is found, as substr would throw for a start of npos.
    ASSERT_NE(at, std::string::npos) << option;
    // Starts one past `at`, or it would find the same entry again. After the last entry the result
    // is npos, and substr then takes the rest of the text.
    const std::size_t nextOption = help.find("\n  --", at + 1);
    // Searching only up to the next entry keeps a neighbour's default from passing for this one,
    // yet allows it on a continuation line.
    EXPECT_NE(help.substr(at, nextOption - at).find("(default: "), std::string::npos) << option;
  }
}

}  // namespace
