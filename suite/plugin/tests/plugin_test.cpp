// kluven_suite on plugins: the example plugins give the built-in
// arithmetics' figures, every bad plugin is refused before anything runs,
// a plugin's fault ends the run as a built-in one's does, a wrong function
// shows in its own step only, and a plugin's rows in every format.
#include "run_program.hpp"
#include "scoped_temp.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kluven::testing::RunOptions;
using kluven::testing::RunProgram;
using kluven::testing::ScopedTempFolder;
using kluven::testing::RunResult;
using nlohmann::json;
namespace fs = std::filesystem;

// The path of a plugin built for these tests: "good" becomes test_plugin_good.so in their folder.
// The '/' before the file name matters, as the suite refuses a plugin path without one.
std::string TestPlugin(const std::string& name) {
  return std::string(KLUVEN_TEST_PLUGINS) + "/test_plugin_" + name + ".so";
}

// Runs the suite to its end and hands back the exit status and both output streams unchecked,
// since many tests expect a failure. The arguments are taken by value because more may be
// appended.
RunResult RunSuite(std::vector<std::string> arguments) {
  // Under an emulator the suite cannot start its child processes, so the
  // timing runs there stay in one process; natively they run as users run them.
  const bool steps = std::find(arguments.begin(), arguments.end(), "--steps") != arguments.end();
  const bool processes = std::find(arguments.begin(), arguments.end(), "--processes") != arguments.end();
  // A caller's own --processes is kept, and --steps runs get none added.
  if (kluven::testing::UnderEmulator() && !steps && !processes) {
    arguments.insert(arguments.end(), {"--processes", "1"});
  }
  RunOptions options;
  options.arguments = std::move(arguments);
  return RunProgram(KLUVEN_SUITE_PATH, options);
}

// A short timing run of `arithmetics` in `format`.
RunResult Timed(const std::string& arithmetics, const std::string& format, int iterations = 100) {
  // Two passes, no warm-up and no minimum time keep the run short; the tests compare figures, not
  // speed. It is quiet because some tests match the whole of standard error.
  return RunSuite({"--arith", arithmetics, "--iterations", std::to_string(iterations), "--passes", "2", "--warmup",
                   "0", "--min-time", "0", "--quiet", "--format", format});
}

// The step analysis of the same list. The pass and warm-up options belong to timing, so they are
// left out here.
RunResult Steps(const std::string& arithmetics, const std::string& format, int iterations) {
  return RunSuite({"--arith", arithmetics, "--iterations", std::to_string(iterations), "--steps", "--quiet",
                   "--format", format});
}

json Parsed(const RunResult& run) {
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a failed
  // run parsing still goes on, and an empty output makes it throw, which also fails the test.
  EXPECT_TRUE(run.exited && run.exitStatus == 0) << run.standardError;
  return json::parse(run.standardOutput);
}

// The reference points into `report`, so the report must be a named object that outlives it.
const json& ResultNamed(const json& report, const std::string& name) {
  for (const json& result : report.at("results")) {
    if (result.at("arithmetic") == name) {
      return result;
    }
  }
  // There is no element to return a reference to; the exception ends the calling test as failed.
  throw std::runtime_error("no result named " + name);
}

// The result without the fields that may differ between two arithmetics
// of the same figures: its name and, in a timing report, its times.
json Figures(json result) {
  // Erasing a key that is absent does nothing, so one list serves timing and step reports alike.
  // The result is a copy, and the caller's report keeps its fields.
  for (const char* field : {"arithmetic", "batch", "pass_ns", "ns_per_iteration", "ratio_to_double",
                            "ratio_to_double_low", "ratio_to_double_high", "cycles_per_iteration",
                            "instructions_per_iteration", "samples_ns", "cpu_samples_ns", "contended",
                            "sample_ns_min", "sample_ns_median"}) {
    result.erase(field);
  }
  return result;
}

// Each plugin is run next to its built-in counterpart in one run, so both get the same settings,
// and their results are then compared as whole JSON values.
TEST(PluginExamples, GiveTheFiguresOfTheBuiltInArithmeticsTheyStandFor) {
  const struct {
    std::string plugin;
    const char* pluginName;
    const char* builtIn;
  } cases[] = {
      {KLUVEN_C_LIBRARY_DOUBLE_PLUGIN, "c-double", "double"},
      {KLUVEN_REAL48_PLUGIN, "real48-plugin", "real48"},
      {KLUVEN_BINARY32_PLUGIN, "binary32", "float"},
  };
  for (const auto& c : cases) {
    const std::string list = std::string(c.builtIn) + ",plugin:" + c.plugin;
    const json timed = Parsed(Timed(list, "json", 2500));
    // A field that Figures does not erase must be equal, so a new field that depends on time has
    // to be added to its list.
    EXPECT_EQ(Figures(ResultNamed(timed, c.pluginName)), Figures(ResultNamed(timed, c.builtIn))) << c.pluginName;
    // The run's record lists plugins as name=path; the built-in one beside it must not appear.
    EXPECT_EQ(timed.at("run").at("plugins"), std::string(c.pluginName) + "=" + c.plugin);
    const json steps = Parsed(Steps(list, "json", 300));
    EXPECT_EQ(Figures(ResultNamed(steps, c.pluginName)), Figures(ResultNamed(steps, c.builtIn))) << c.pluginName;
  }
}

// Refused before any run: status 2, the problem on one line (and the usage
// line, as for every bad option), nothing written.
TEST(BadPlugins, AreRefusedWithOneLineAndNothingWritten) {
  // This path has a '/', so it gets as far as the loader, whose own message makes up the rest of
  // the expected text.
  const std::string missing = std::string(KLUVEN_TEST_PLUGINS) + "/no_such_plugin.so";
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {missing, "cannot load plugin '" + missing + "': " + missing +
                    ": cannot open shared object file: No such file or directory"},
      {"test_plugin_good.so",
       "plugin path 'test_plugin_good.so' has no '/'; no folder is searched, so name it as ./test_plugin_good.so or "
       "by its full path"},
      {TestPlugin("no_symbol"), "defines neither kluven_arithmetic_plugin and kluven_double_maths_plugin; it must "
                                "define one"},
      {TestPlugin("both_tables"), "defines both kluven_arithmetic_plugin and kluven_double_maths_plugin; it must "
                                  "define one"},
      {TestPlugin("abi_2"), "is for interface version 2; this suite knows version 1"},
      {TestPlugin("size_0"), "has a value size of 0 bytes, out of range 1..64"},
      {TestPlugin("size_65"), "has a value size of 65 bytes, out of range 1..64"},
      {TestPlugin("alignment_0"), "has a value alignment of 0, not a power of two up to 16"},
      {TestPlugin("alignment_3"), "has a value alignment of 3, not a power of two up to 16"},
      {TestPlugin("alignment_32"), "has a value alignment of 32, not a power of two up to 16"},
      {TestPlugin("precision_1"), "has a precision of 1 bits, out of range 2..1024"},
      {TestPlugin("null_sin"), "has no function sin (a null pointer)"},
      {TestPlugin("name_empty"), "has an empty name"},
      {TestPlugin("name_33"), "has a name longer than 32 bytes"},
      {TestPlugin("name_tab"), "has a name 'tab\\there' with a character that is not printable ASCII"},
      {TestPlugin("decimal_text"), "writes the exact text '1.000 units' for 1, which MPFR does not read whole"},
      {TestPlugin("doubled_text"), "writes the exact text '0x1p+1' for 1"},
  };
  for (const auto& c : cases) {
    // Two kinds of problem are written out whole in the table; the others are only the end of the
    // line. For size_0 the full text is "plugin '<path>' has a value size of 0 bytes, out of range
    // 1..64".
    const std::string expected = c.problem.starts_with("cannot load") || c.problem.starts_with("plugin path")
                                     ? c.problem
                                     : "plugin '" + c.path + "' " + c.problem;
    // Both kinds of run must refuse the plugin. "json" is just the label of the timing run: no
    // format is passed, and only "steps" adds an argument.
    for (const std::string mode : {"json", "steps"}) {
      // A new folder for each run, so a report found there can only have come from that run.
      const ScopedTempFolder folder;
      const fs::path output = folder.path() / "report.json";
      std::vector<std::string> arguments = {"--arith", "plugin:" + c.path, "--iterations", "10", "--output",
                                            output.string()};
      if (mode == "steps") {
        arguments.push_back("--steps");
      }
      const RunResult run = RunSuite(arguments);
      EXPECT_TRUE(run.exited && run.exitStatus == 2) << c.path << " " << mode << ": " << run.exitStatus;
      // The order is checked too: the problem first, then the usage line.
      std::istringstream lines(run.standardError);
      std::string first;
      std::getline(lines, first);
      EXPECT_EQ(first, "kluven_suite: --arith: " + expected) << mode;
      std::string usage;
      std::getline(lines, usage);
      // With two lines read, peek must meet the end of the text; even an empty third line would
      // fail here.
      EXPECT_TRUE(usage.starts_with("usage: ") && lines.peek() == EOF) << run.standardError;
      EXPECT_EQ(run.standardOutput, "");
      EXPECT_FALSE(fs::exists(output)) << c.path;
    }
  }
}

// Rows are told apart by name alone, so a clash is refused whether it is with a built-in
// arithmetic or with another plugin. The first two cases hold the same pair in both orders, and
// the message names them in the order of the list.
TEST(PluginNames, MayNotBeThoseOfOtherRows) {
  const std::string good = TestPlugin("good");
  // The extra "/./" leads to the same file by a different text. The two entries are not equal as
  // strings, yet both give rows named test-double.
  const std::string sameFile = std::string(KLUVEN_TEST_PLUGINS) + "/./test_plugin_good.so";
  const struct {
    std::string list;
    std::string problem;
  } cases[] = {
      {"double,plugin:" + TestPlugin("named_double"),
       "'double' and 'plugin:" + TestPlugin("named_double") + "' would both be rows named 'double'"},
      {"plugin:" + TestPlugin("named_double") + ",double",
       "'plugin:" + TestPlugin("named_double") + "' and 'double' would both be rows named 'double'"},
      {"plugin:" + good + ",plugin:" + sameFile,
       "'plugin:" + good + "' and 'plugin:" + sameFile + "' would both be rows named 'test-double'"},
  };
  for (const auto& c : cases) {
    const RunResult run = Timed(c.list, "json");
    EXPECT_TRUE(run.exited && run.exitStatus == 2) << c.list;
    // Only the start is compared, because more text may follow the problem line.
    EXPECT_TRUE(run.standardError.starts_with("kluven_suite: --arith: " + c.problem + "\n")) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
}

// Its own overflow report ends the run as the built-in real48's fault
// does: one line, the fault's number as the exit status, no report.
TEST(PluginFaults, EndTheRunAsTheBuiltInArithmeticsFaultsDo) {
  const std::string list = "double,plugin:" + TestPlugin("overflow");
  // Both runs are finished before the first check, one for timing and one for the step analysis;
  // the fault must look the same from either.
  for (const RunResult& run : {Timed(list, "json", 200), Steps(list, "json", 200)}) {
    // 205 is KLUVEN_ARITHMETIC_OVERFLOW, passed on as the exit status.
    EXPECT_TRUE(run.exited && run.exitStatus == 205) << run.exitStatus << " " << run.standardError;
    // The address is matched by its form only. regex_match must cover the whole text, so a second
    // line on standard error would fail.
    EXPECT_TRUE(std::regex_match(run.standardError, std::regex("Runtime error 205 at [0-9A-F]{4}:[0-9A-F]{4}\n")))
        << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
}

// Past the check, a text MPFR cannot read ends the run before anything is
// written: no figure can be made from it.
TEST(PluginFaults, AnUnreadableTextInTheRunEndsItWithStatusTwo) {
  const std::string list = "plugin:" + TestPlugin("text_later");
  for (const RunResult& run : {Timed(list, "json", 10), Steps(list, "json", 10)}) {
    EXPECT_TRUE(run.exited && run.exitStatus == 2) << run.exitStatus << " " << run.standardError;
    // Unlike a refusal at loading, this line has no "--arith:" and no usage line after it. The
    // number is left open, so the test does not depend on which value is met first.
    EXPECT_TRUE(std::regex_match(run.standardError,
                                 std::regex("kluven_suite: plugin text-later: the exact text '[0-9.]+ units' of a "
                                            "value is not a number MPFR reads\n")))
        << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
}

// ln one ulp off, every other function as the good plugin's: the ln row
// alone shows it.
TEST(PluginSteps, AWrongLnShowsInTheLnRowOnly) {
  // Both plugins are in one run, so the good one's rows serve as the measure for the wrong one's.
  const json report = Parsed(Steps("plugin:" + TestPlugin("good") + ",plugin:" + TestPlugin("wrong_ln"), "json", 300));
  const json& good = ResultNamed(report, "test-double");
  const json& wrong = ResultNamed(report, "wrong-ln");
  for (std::size_t i = 0; i < wrong.at("steps").size(); ++i) {
    const json& step = wrong.at("steps")[i];
    const json& right = good.at("steps")[i];
    // The rows are paired by index, which means something only while both lists hold the same
    // steps in the same order; a mismatch stops the test.
    ASSERT_EQ(step.at("step"), right.at("step"));
    if (step.at("step") == "ln") {
      // ln 1 = 0 must be met exactly: one ulp off there is an infinite
      // error, which JSON writes as null.
      EXPECT_TRUE(step.at("max_ulp").is_null() || step.at("max_ulp").get<double>() > 0.9) << step;
      // A result moved by one ulp is no longer the nearest value, so the share of correctly
      // rounded results must be exactly zero.
      EXPECT_EQ(step.at("correctly_rounded").get<double>(), 0.0);
      // Correct rounding errs by at most 0.5 ulp, so 0.6 leaves a little room for the maths
      // library. Moving such a result by a whole ulp brings the error near 1, hence the 0.9 above.
      EXPECT_LT(right.at("max_ulp").get<double>(), 0.6);
    } else {
      // An error carried over from ln into another step would break these two limits.
      EXPECT_LT(step.at("max_ulp").get<double>(), 0.6) << step.at("step");
      EXPECT_GT(step.at("correctly_rounded").get<double>(), 0.95) << step.at("step");
    }
  }
}

// The lines of `text` that start with `start`.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(start)) {
      found.push_back(line);
    }
  }
  // The lines keep their order, and no match gives an empty vector, so comparing with a one-line
  // vector checks the count and the text together.
  return found;
}

// Splits at each comma and knows nothing of quotes, so the cells read here must not contain
// commas. "a,,b" gives three cells with an empty one in the middle, but "a,b," gives two: an empty
// last cell is not returned.
std::vector<std::string> CsvCells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) {
    cells.push_back(cell);
  }
  return cells;
}

// The CSV's rows as column name to cell, the header first.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  std::istringstream lines(text);
  std::string header;
  std::getline(lines, header);
  const std::vector<std::string> names = CsvCells(header);
  std::vector<std::map<std::string, std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> cells = CsvCells(line);
    std::map<std::string, std::string> row;
    // A line shorter than the header leaves its last columns out of the map, where at() throws for
    // them. A blank line becomes an empty row.
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) {
      row[names[i]] = cells[i];
    }
    rows.push_back(row);
  }
  return rows;
}

// The good plugin computes as the host's double does, so "double" in the same run gives the
// expected figures. Each format is a run of its own, which is why figures and names are compared
// across them but never times.
TEST(PluginRows, AreInEveryFormatAndSayTheyCameThroughTheInterface) {
  const std::string path = TestPlugin("good");
  const std::string list = "double,plugin:" + path;
  const std::string through = "test-double from " + path + ", through the plugin interface";

  const json timed = Parsed(Timed(list, "json"));
  EXPECT_EQ(ResultNamed(timed, "test-double").at("final_a"), ResultNamed(timed, "double").at("final_a"));
  EXPECT_EQ(timed.at("run").at("plugins"), "test-double=" + path);

  const auto rows = CsvRows(Timed(list, "csv").standardOutput);
  // Stops the test before rows[1] is read. Rows follow the order of the list: double is 0, the
  // plugin 1.
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[1].at("arithmetic"), "test-double");
  EXPECT_EQ(rows[1].at("final_a"), rows[0].at("final_a"));
  EXPECT_EQ(rows[1].at("run_plugins"), "test-double=" + path);

  const std::string table = Timed(list, "table").standardOutput;
  // Exactly one such line, naming the plugin alone; the built-in double is not mentioned.
  EXPECT_EQ(LinesStarting(table, "plugins    "), std::vector<std::string>{"plugins    " + through});
  // The two spaces after the name keep out a longer name that starts the same way.
  EXPECT_EQ(LinesStarting(table, "test-double  ").size(), 2U) << table;
  const std::string markdown = Timed(list, "markdown").standardOutput;
  EXPECT_EQ(LinesStarting(markdown, "| plugins |"), std::vector<std::string>{"| plugins | " + through + " |"});
  EXPECT_EQ(LinesStarting(markdown, "| test-double |").size(), 2U) << markdown;

  const json gbench = Parsed(Timed(list, "gbench"));
  bool named = false;
  for (const json& benchmark : gbench.at("benchmarks")) {
    // It is enough that one entry has the name; the number of entries per arithmetic is not fixed
    // here.
    named = named || benchmark.at("run_name") == "kluven_suite/test-double";
  }
  EXPECT_TRUE(named);

  // A saved report with plugin rows is a baseline like any other.
  const ScopedTempFolder folder;
  const fs::path baseline = folder.path() / "baseline.json";
  {
    // The stream is a temporary that closes at the end of this statement, so the report is
    // complete on disk before the next run reads it.
    std::ofstream(baseline) << Timed(list, "json").standardOutput;
  }
  // Timed's options written out again, with the same 100 iterations as the baseline, because Timed
  // has no place for --compare.
  const RunResult compared = RunSuite({"--arith", list, "--iterations", "100", "--passes", "2", "--warmup", "0",
                                       "--min-time", "0", "--quiet", "--format", "json", "--compare", baseline.string()});
  const json comparisons = Parsed(compared).at("comparison").at("results");
  // Both arithmetics must find their match in the baseline, the plugin by its row name.
  ASSERT_EQ(comparisons.size(), 2U) << compared.standardOutput;
  EXPECT_EQ(comparisons[1].at("arithmetic"), "test-double");

  const std::string note = "through the plugin interface, from " + path;
  const json steps = Parsed(Steps(list, "json", 20));
  EXPECT_EQ(ResultNamed(steps, "test-double").at("error"), ResultNamed(steps, "double").at("error"));
  // Equality with an array of one object also shows that double gets no note.
  EXPECT_EQ(steps.at("notes"), json::array({{{"arithmetic", "test-double"}, {"note", note}}}));
  const auto stepRows = CsvRows(Steps(list, "csv", 20).standardOutput);
  // count comes first because at() would throw on a row without that column. Nine rows must be the
  // plugin's.
  EXPECT_EQ(std::count_if(stepRows.begin(), stepRows.end(),
                          [](const auto& row) { return row.count("arithmetic") && row.at("arithmetic") == "test-double"; }),
            9);
  const RunResult stepsTable = Steps(list, "table", 20);
  // The 53 is the plugin's precision, shown in the heading of its table, which must appear once.
  EXPECT_EQ(LinesStarting(stepsTable.standardOutput, "test-double: 53 bits").size(), 1U) << stepsTable.standardOutput;
  // With the table format the note goes to standard error, and --quiet does not silence it.
  EXPECT_NE(stepsTable.standardError.find("kluven_suite: note: test-double: " + note + "\n"), std::string::npos);
  // Markdown escapes the path's underscores.
  const std::string stepsMarkdown =
      std::regex_replace(Steps(list, "markdown", 20).standardOutput, std::regex(R"(\\_)"), "_");
  // In Markdown the note is part of the output itself. The path is compared with its underscores
  // restored.
  EXPECT_NE(stepsMarkdown.find("Note: test-double: " + note + "\n"), std::string::npos) << stepsMarkdown;
}

}  // namespace
