// kluven_suite as a process: bad input, files and streams that cannot be
// written, what each output name leads to, signals, the three formats read
// back by real parsers, the plot read by an XML parser, the help, and the
// progress line.
#include "output_cases.hpp"
#include "run_program.hpp"
#include "scoped_temp.hpp"
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/options.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kluven::testing::OutputTo;
using kluven::testing::ReadFile;
using kluven::testing::RunOptions;
using kluven::testing::RunProgram;
using kluven::testing::RunResult;
using kluven::testing::ScopedTempFolder;
namespace fs = std::filesystem;

// A short run: a few milliseconds, in one process.
const std::vector<std::string> kQuick = {"--arith", "double,real48", "--iterations", "100", "--passes", "3",
                                         "--warmup", "1", "--min-time", "0", "--processes", "1"};

// The extra arguments go after the defaults, so an option named again in `more` replaces the short
// run's value, because the last value given wins: Quick({"--passes", "6"}) holds --passes 3 and
// then --passes 6, and the run has six rounds.
std::vector<std::string> Quick(std::vector<std::string> more) {
  std::vector<std::string> arguments = kQuick;
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Takes the arguments as they stand, without the short-run defaults, so tests of bad input, --help
// and --version call it directly while the others wrap their arguments in Quick or Steps. Tests
// that need a terminal, an environment or a signal fill in RunOptions themselves.
RunResult RunSuite(std::vector<std::string> arguments, OutputTo output = OutputTo::Pipe) {
  RunOptions options;
  options.output = output;
  options.arguments = std::move(arguments);
  return RunProgram(KLUVEN_SUITE_PATH, options);
}

// The exit status of `command` run by the shell with `input` as its
// standard input, and what it wrote; -1 when the shell cannot run it.
int Shell(const std::string& command, const std::string& input, std::string& output) {
  // Input and output pass through files, so neither can block on a full pipe however long the text
  // is. The folder lives until the function returns, after the output has been read back.
  ScopedTempFolder folder;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell opens it.
  std::ofstream(folder / "in") << input;
  // The quotes keep a folder name with spaces in one piece. Standard error joins standard output,
  // so a parser's complaint ends up in `output` and can be shown in the failing test's message.
  const int status = std::system((command + " < '" + (folder / "in") + "' > '" + (folder / "out") + "' 2>&1").c_str());
  output = ReadFile(folder / "out");
  // A shell ended by a signal also gives -1, a value that no exit status from 0 to 255 can be
  // mistaken for.
  return status == -1 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
}

// `command -v` is the shell's own lookup and gives status 0 only for a name it can resolve, so the
// tool itself is not started. Callers use the answer to pick a parser or to skip.
bool HasCommand(const std::string& name) {
  std::string unused;
  return Shell("command -v " + name, "", unused) == 0;
}

// Every line of standard error is a warning.
bool OnlyWarnings(const std::string& standardError) {
  // Empty text passes, since there is no line to fail. A progress line or an error message fails,
  // because neither begins with the prefix.
  std::istringstream lines(standardError);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("warning: ")) {
      return false;
    }
  }
  return true;
}

// Gives the first of three optional arithmetics whose family this build does not offer, or an
// empty string when it has them all. The bad-input test uses it to add a case that depends on the
// build.
std::string MissingArithmetic() {
  const auto available = kluven::suite::AvailableArithmetics();
  for (const std::string name : {"extended", "binary128", "mpfr:64"}) {
    // The family is the part before the colon: "mpfr:64" gives "mpfr". A name without a colon is
    // kept whole, because find then returns npos and substr takes everything.
    std::string family = name.substr(0, name.find(':'));
    bool present = false;
    for (const std::string& a : available) {
      // Only the start is compared, so an available name that carries a precision of its own still
      // counts as its family being present.
      present = present || a.starts_with(family);
    }
    if (!present) {
      return name;
    }
  }
  return "";
}

// Each case expects the exact standard error, and an empty folder afterwards shows that the
// arguments were refused before either output file was created.
TEST(KluvenSuiteBadInput, StatusTwoOneLineAndTheUsageWithNothingWritten) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  // The cases cover unknown names, malformed numbers, values outside their range, missing values,
  // ambiguous abbreviations and options that do not go together. The two with control characters
  // expect them spelled out, a newline as \n and an escape as \x1b, so that the problem stays on
  // one line and cannot act on a terminal.
  std::vector<Case> cases = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--arith", "double,posit"}, "--arith: unknown arithmetic 'posit'"},
      {{"--iterations", "2k"}, "--iterations: '2k' is not a whole number"},
      {{"--passes", "0"}, "--passes: must be positive, not 0"},
      {{"--iterations", "3000000000"}, "--iterations: 3000000000 is out of range 1..100000000"},
      {{"--arith", "mpfr:1025"}, "--arith: mpfr precision 1025 is out of range 2..1024"},
      {{"--format", "yaml"}, "--format: unknown format 'yaml' (table, csv, json, markdown or gbench)"},
      {{"--warmup"}, "option '--warmup' needs a value"},
      {{"--p", "3"}, "option '--p' is ambiguous: --passes,--plot,--processes"},
      {{"--min-time", "1s"}, "--min-time: '1s' is not a number of seconds"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number 0..18446744073709551615"},
      {{"--time-unit", "h"}, "--time-unit: unknown unit 'h' (ns, us, ms or s)"},
      {{"--fail-on-slowdown"}, "--fail-on-slowdown needs --compare or --against"},
      {{"--compare", "/no/such/baseline.json"}, "--compare: cannot read '/no/such/baseline.json': No such file or directory"},
      {{"--passes", "\n3"}, "--passes: '\\n3' is not a whole number"},
      {{"--arith", "double,\033[2J"}, "--arith: unknown arithmetic '\\x1b[2J'"},
      {{"--steps", "--format", "gbench"}, "--format: gbench is not for --steps"},
  };
  const std::string missing = MissingArithmetic();
  // Only a build that lacks an arithmetic can show this message, so the case is added at run time.
  // The message names the family: "mpfr:64" is reported as having no mpfr arithmetic.
  if (!missing.empty()) {
    const std::string family = missing.substr(0, missing.find(':'));
    cases.push_back({{"--arith", missing}, "--arith: this build has no " + family + " arithmetic"});
  }
  for (const Case& c : cases) {
    ScopedTempFolder folder;
    // Both output files are named in each case, so that an early write would leave something in
    // the folder to find. The case's own arguments follow, which matters for "--warmup": it has to
    // come last to be left without a value.
    std::vector<std::string> arguments = {"--output", folder / "report.txt", "--plot", folder / "plot.svg"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const RunResult result = RunSuite(arguments);
    ASSERT_TRUE(result.exited) << c.problem;
    EXPECT_EQ(result.exitStatus, 2) << c.problem;
    EXPECT_EQ(result.standardError, "kluven_suite: " + c.problem + "\n" + kluven::suite::UsageLine() + "\n");
    EXPECT_EQ(result.standardOutput, "") << c.problem;
    EXPECT_TRUE(folder.Names().empty()) << c.problem;
  }
}

// Failures to write give status 1, as opposed to 2 for bad input, and the run must not leave
// behind the part that did succeed.
TEST(KluvenSuiteUnwritable, StatusOneAMessageAndNoPartialFile) {
  ScopedTempFolder folder;
  const std::string missingFolder = folder / "no-such-folder";
  // /dev/full accepts an open but fails each write with "No space left on device", so it reaches
  // errors that a missing folder cannot. In the case with r.csv the report itself could be written
  // and only the plot fails; the folder must be empty all the same, so r.csv may not stay without
  // its plot.
  const struct {
    std::vector<std::string> arguments;
    OutputTo output;
    std::string message;
  } cases[] = {
      {{"--output", missingFolder + "/r.csv"}, OutputTo::Pipe,
       "cannot write '" + missingFolder + "/r.csv': No such file or directory"},
      {{"--plot", missingFolder + "/p.svg"}, OutputTo::Pipe,
       "cannot write '" + missingFolder + "/p.svg': No such file or directory"},
      {{"--output", "/dev/full"}, OutputTo::Pipe, "cannot write '/dev/full': No space left on device"},
      {{"--output", folder / "r.csv", "--plot", "/dev/full"}, OutputTo::Pipe,
       "cannot write '/dev/full': No space left on device"},
      {{}, OutputTo::FullDevice, "cannot write standard output: No space left on device"},
      {{}, OutputTo::ClosedPipe, "cannot write standard output: Broken pipe"},
      {{}, OutputTo::ClosedDescriptor, "cannot write standard output: Bad file descriptor"},
  };
  for (const auto& c : cases) {
    const RunResult result = RunSuite(Quick(c.arguments), c.output);
    // A write to a closed pipe raises SIGPIPE, which by default ends the process. Requiring a
    // normal exit checks that the suite turns it into a message and a status instead.
    ASSERT_TRUE(result.exited) << c.message << ": signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 1) << c.message;
    // The match is exact, so the failure is the only thing reported: the warning about too few
    // rounds, which a successful run of this length prints, must not appear beside it.
    EXPECT_EQ(result.standardError, "kluven_suite: " + c.message + "\n");
    EXPECT_TRUE(folder.Names().empty()) << c.message;
  }
}

// `text` with each "@/" standing for the folder.
std::string InFolder(const ScopedTempFolder& folder, std::string text) {
  // The search goes on from the place just replaced, so a text with several marks is handled, such
  // as a problem message that names both the report and the plot.
  for (std::size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at)) {
    text.replace(at, 2, folder / "");
  }
  return text;
}

// Where the report goes for each kind of name. The names of standard output
// are tried as /dev/fd/1, /proc/self/fd/1 and a link of the test's own, not
// as /dev/stdout itself: a regression run as root would replace the
// machine's /dev/stdout.
TEST(KluvenSuiteOutputNames, ADescriptorDeviceOrPipeIsWrittenDirectly) {
  // Says which of the captured streams should hold the report; Nowhere means that all of them must
  // stay empty.
  enum class ReportIn { StandardOutput, Terminal, Fifo, Nowhere };
  const struct {
    const char* why;
    std::string output;  // "@/" stands for the test's folder
    OutputTo standardOutput;
    std::string fileHolds;
    ReportIn reportIn;
  } cases[] = {
      {"/proc/self/fd/1, a file", "/proc/self/fd/1", OutputTo::File, "", ReportIn::StandardOutput},
      {"a link to /proc/self/fd/1, a file", "@/to-stdout", OutputTo::File, "", ReportIn::StandardOutput},
      {"/dev/fd/1, a file that holds text", "/dev/fd/1", OutputTo::File, "earlier run\n", ReportIn::StandardOutput},
      {"/dev/fd/1, a pipe", "/dev/fd/1", OutputTo::Pipe, "", ReportIn::StandardOutput},
      {"/dev/fd/1, the terminal", "/dev/fd/1", OutputTo::Terminal, "", ReportIn::Terminal},
      {"a FIFO", "@/fifo", OutputTo::Pipe, "", ReportIn::Fifo},
      {"the null device", "/dev/null", OutputTo::Pipe, "", ReportIn::Nowhere},
  };
  for (const auto& c : cases) {
    ScopedTempFolder folder;
    // The link and the FIFO are made for each case, used or not, so that the list of names
    // expected at the end is the same for all.
    fs::create_symlink("/proc/self/fd/1", folder / "to-stdout");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // A reader that is there before the run and reads after it: the report
    // fits in the pipe's buffer.
    const int fifo = ::open((folder / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    // A non-blocking open for reading succeeds at once although there is no writer yet. With this
    // end open, the suite's own open for writing finds a reader and does not wait.
    ASSERT_GE(fifo, 0);
    RunOptions options;
    options.arguments = Quick({"--output", InFolder(folder, c.output)});
    options.output = c.standardOutput;
    options.withTerminal = c.standardOutput == OutputTo::Terminal;
    // Text placed in the standard output file before the run, used to see whether the suite keeps
    // or overwrites what is already there.
    options.fileHolds = c.fileHolds;
    const RunResult result = RunProgram(KLUVEN_SUITE_PATH, options);
    // 1 << 16 is 65536 bytes, the usual capacity of a Linux pipe, so a single read is enough to
    // take the whole report.
    std::string fromFifo(1 << 16, '\0');
    const ssize_t length = ::read(fifo, fromFifo.data(), fromFifo.size());
    // With the writer gone, read gives 0 for a FIFO that got nothing, and a failed read gives -1.
    // Both become an empty string, which is what the cases that do not write to the FIFO should
    // see.
    fromFifo.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    ::close(fifo);

    ASSERT_TRUE(result.exited) << c.why << ": signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 0) << c.why;
    EXPECT_TRUE(OnlyWarnings(result.standardError)) << c.why << ": " << result.standardError;
    // For Nowhere this falls through to the FIFO's text, but that branch below checks all three
    // streams together and does not use `report`.
    const std::string& report = c.reportIn == ReportIn::StandardOutput ? result.standardOutput
                                : c.reportIn == ReportIn::Terminal     ? result.terminal
                                                                       : fromFifo;
    if (c.reportIn == ReportIn::Nowhere) {
      EXPECT_EQ(result.standardOutput + result.terminal + fromFifo, "") << c.why;
    } else {
      // The earlier text must come first and the report after it: the file that held "earlier run"
      // has to begin with that line and then "kluven_suite ". A run that truncated the file, or
      // wrote from its start, would fail here.
      EXPECT_TRUE(report.starts_with(c.fileHolds + "kluven_suite ")) << c.why << ": " << report;
      // real48 is the second of the two arithmetics in the short run, so finding its row at the
      // end shows that the report was not cut off.
      EXPECT_TRUE(std::regex_search(report, std::regex("\nreal48 +\\d+ .*\n$"))) << c.why << ": " << report;
    }
    // An exact list of names also rules out a temporary file left beside the target.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"fifo", "to-stdout"})) << c.why;
    // Writing to a temporary file and renaming it over the name would put a regular file where the
    // link was, even though the run reported success.
    EXPECT_TRUE(fs::is_symlink(folder / "to-stdout")) << c.why;
  }
}

// Two outputs to one file would overwrite each other, so they are refused before the run. The
// cases reach the same file through equal names, through a link and through standard output; the
// null device is exempt, since nothing there can be lost.
TEST(KluvenSuiteOutputNames, OneFileForTheReportAndThePlotIsBadInput) {
  const struct {
    const char* why;
    std::vector<std::string> arguments;  // "@/" stands for the test's folder
    int status;
    std::string problem;
  } cases[] = {
      {"one new name", {"--output", "@/r", "--plot", "@/r"}, 2, "--output '@/r' and --plot '@/r' are the same file"},
      {"one file", {"--output", "@/old", "--plot", "@/old"}, 2,
       "--output '@/old' and --plot '@/old' are the same file"},
      {"a file and a link to it", {"--output", "@/old", "--plot", "@/link"}, 2,
       "--output '@/old' and --plot '@/link' are the same file"},
      {"the plot on standard output with the report", {"--plot", "/dev/fd/1"}, 2,
       "--plot '/dev/fd/1' is standard output, where the report goes (give --output)"},
      {"the plot on standard output, the report in a file", {"--output", "@/r", "--plot", "/dev/fd/1"}, 0, ""},
      {"the null device takes both", {"--output", "/dev/null", "--plot", "/dev/null"}, 0, ""},
  };
  for (const auto& c : cases) {
    ScopedTempFolder folder;
    // The file holds known text, so that any write to it, directly or through the link, shows when
    // it is read back.
    std::ofstream(folder / "old") << "old";
    // The target is relative, and a link's relative target is looked up from the link's own
    // folder, so it leads to the file made just above.
    fs::create_symlink("old", folder / "link");
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
      arguments.push_back(InFolder(folder, argument));
    }
    const RunResult result = RunSuite(Quick(arguments));
    ASSERT_TRUE(result.exited) << c.why << ": signal " << result.signal;
    EXPECT_EQ(result.exitStatus, c.status) << c.why;
    // Checked for the accepted cases too: none of them names this file, so its text must survive
    // those runs as well.
    EXPECT_EQ(ReadFile(folder / "old"), "old") << c.why;
    if (c.status == 2) {
      EXPECT_EQ(result.standardError,
                "kluven_suite: " + InFolder(folder, c.problem) + "\n" + kluven::suite::UsageLine() + "\n");
      EXPECT_EQ(result.standardOutput, "") << c.why;
      // "r" must be missing here: a refused run may not create even an empty file under the new
      // name.
      EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link", "old"})) << c.why;
    } else {
      EXPECT_TRUE(OnlyWarnings(result.standardError)) << c.why << ": " << result.standardError;
    }
  }
}

// A long run ended by a signal once its progress line shows: nothing of it
// is left, neither a temporary file nor the line; in a run of child
// processes, nor the child.
TEST(KluvenSuiteSignals, EndTheRunLeavingNothingBehind) {
  // With one process the signal reaches the suite while it measures; with three it arrives while a
  // child process is at work, which takes a different way of cleaning up.
  for (const char* processes : {"1", "3"}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      ScopedTempFolder folder;
      RunOptions options;
      options.withTerminal = true;
      options.standardErrorToTerminal = true;
      // Takes away the delay before the progress line shows, so the text that triggers the signal
      // appears early in the run.
      options.environment = {"KLUVEN_SUITE_PROGRESS_AFTER=0"};
      // A million passes of a thousand iterations keep the run going far longer than the progress
      // line takes to appear, so the signal cannot come after a normal end.
      options.arguments = {"--arith", "double", "--iterations", "1000", "--passes", "1000000", "--warmup", "0",
                           "--output", folder / "r.txt", "--plot", folder / "p.svg", "--processes", processes};
      // The text to wait for depends on the mode, as a run of several processes shows which one is
      // running. The comparison is made through std::string because comparing two char pointers
      // would compare addresses.
      const char* const shown = processes == std::string("1") ? "round " : "process 1 of 3";
      options.signalOnTerminal = signal;
      options.signalOnTerminalText = shown;
      const RunResult result = RunProgram(KLUVEN_SUITE_PATH, options);
      // The process must be ended by the signal itself, not exit with a status chosen by a
      // handler, so that its parent can see what ended it.
      EXPECT_FALSE(result.exited) << strsignal(signal) << ": status " << result.exitStatus;
      EXPECT_EQ(result.signal, signal) << strsignal(signal) << ": the shell shows 128 + signal";
      EXPECT_TRUE(result.terminal.find(shown) != std::string::npos) << strsignal(signal);
      // A carriage return followed by the escape sequence that erases to the end of the line must
      // be the last thing written, which leaves the shell's prompt on a clean line.
      EXPECT_TRUE(result.terminal.ends_with("\r\033[K")) << strsignal(signal) << ": " << result.terminal;
      EXPECT_EQ(folder.Names(), std::vector<std::string>{}) << strsignal(signal);
    }
  }
}

// The report in `format` read by Python's own parser through `script`,
// which prints what it found; empty with the test skipped without python3.
std::string ReadByPython(const std::string& format, const std::string& script) {
  // An empty result is the callers' cue to skip. They have to do it themselves, since GTEST_SKIP
  // returns only from the function it stands in, and this one returns a value.
  if (!HasCommand("python3")) {
    return "";
  }
  const RunResult result = RunSuite(Quick({"--format", format}));
  // EXPECT is used because googletest's fatal ASSERT macros work only in functions returning void.
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  std::string found;
  // The script is put between single quotes for the shell, so it may not contain one itself; the
  // scripts passed in use double quotes throughout. A Python exception gives a status other than
  // 0, and its traceback is then in `found`.
  EXPECT_EQ(Shell("python3 -c '" + script + "'", result.standardOutput, found), 0) << found;
  return found;
}

TEST(KluvenSuiteFormats, CsvHasTheHeaderAndOneRowOfEveryFieldPerArithmetic) {
  // DictReader files surplus fields under the key None, so "None not in r" catches a row longer
  // than the header. Comparing the number of keys checks the rows against each other.
  const std::string rows = ReadByPython("csv",
                                        "import csv,sys\n"
                                        "rows = list(csv.DictReader(sys.stdin))\n"
                                        "print([(r[\"arithmetic\"], r[\"run_rounds\"], r[\"program\"], "
                                        "len(r) == len(rows[0]), None not in r) for r in rows])");
  if (rows.empty()) {
    GTEST_SKIP() << "no python3 to read the CSV";
  }
  EXPECT_EQ(rows, "[('double', '3', 'kluven_suite', True, True), ('real48', '3', 'kluven_suite', True, True)]\n");
}

TEST(KluvenSuiteFormats, JsonIsReadByARealParser) {
  // Only the first warning's kind is printed, so that further warnings, which may depend on the
  // machine, cannot change the expected text. The chained comparisons check that the low and high
  // figures enclose the median and the ratio, since the times themselves cannot be predicted.
  const std::string fields =
      ReadByPython("json",
                   "import json,sys\n"
                   "d = json.load(sys.stdin)\n"
                   "print(d[\"schema_version\"], d[\"run\"][\"rounds\"], d[\"run\"][\"seed\"] >= 0, "
                   "[w[\"kind\"] for w in d[\"warnings\"]][:1])\n"
                   "for r in d[\"results\"]: p = r[\"pass_ns\"]; print(r[\"arithmetic\"], r[\"precision_bits\"], "
                   "len(r[\"samples_ns\"]), p[\"min\"] <= p[\"median_low\"] <= p[\"median\"] <= p[\"median_high\"] "
                   "<= p[\"max\"], r[\"ratio_to_double_low\"] <= r[\"ratio_to_double\"] <= r[\"ratio_to_double_high\"])");
  if (fields.empty()) {
    GTEST_SKIP() << "no python3 to read the JSON";
  }
  // The first line is schema version 2, 3 rounds from --passes 3, a seed that is not negative, and
  // the warning that so few rounds bring. Then each arithmetic has its precision in bits, 53 or
  // 40, and one sample for each of the 3 rounds.
  EXPECT_EQ(fields,
            "2 3 True ['few_samples']\n"
            "double 53 3 True True\n"
            "real48 40 3 True True\n");
}

TEST(KluvenSuiteFormats, TableHasOneRowPerArithmeticAndTheHost) {
  const RunResult result = RunSuite(Quick({}));
  ASSERT_EQ(result.exitStatus, 0) << result.standardError;
  const std::string& table = result.standardOutput;
  // The patterns fix the labels, the layout and the precision but leave open what the machine
  // decides, such as the processor and the date.
  for (const char* pattern :
       {"\nprocessor  .+\n", "\ncompiler   .+\n", "\nbuild      .+\n", "\nC library  .+\n",
        "\ndate       \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\n", "\ndouble +53 +1\\d\\d\\.\\d+ ",
        "\nreal48 +40 +1\\d\\d\\.\\d+ "}) {
    EXPECT_TRUE(std::regex_search(table, std::regex(pattern))) << pattern << "\n" << table;
  }
  EXPECT_TRUE(OnlyWarnings(result.standardError)) << result.standardError;
  EXPECT_NE(result.standardError.find("warning: 3 rounds, too few for a 95 % interval"), std::string::npos)
      << result.standardError;
}

TEST(KluvenSuiteFormats, OutputFileAndPlotAreWrittenWhole) {
  ScopedTempFolder folder;
  const RunResult result =
      RunSuite(Quick({"--format", "csv", "--output", folder / "r.csv", "--plot", folder / "p.svg"}));
  ASSERT_EQ(result.exitStatus, 0) << result.standardError;
  // With --output given, the report must go to the file alone and not to standard output as well.
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_TRUE(ReadFile(folder / "r.csv").starts_with("schema_version,program,version,arithmetic,"));
  const std::string svg = ReadFile(folder / "p.svg");
  EXPECT_TRUE(std::regex_search(svg, std::regex("<svg xmlns=\"http://www.w3.org/2000/svg\"")));
  std::size_t lines = 0;
  // Each search starts one character past the last match, so an element is counted once; the short
  // run's two arithmetics should give two.
  for (std::size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 2U) << "one line per arithmetic";
  std::string parser;
  // Whichever parser the machine has is used, xmllint first. With neither, the picture is checked
  // only by the text searches above.
  if (HasCommand("xmllint")) {
    EXPECT_EQ(Shell("xmllint --noout -", svg, parser), 0) << parser;
  } else if (HasCommand("python3")) {
    EXPECT_EQ(Shell("python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.stdin)'", svg, parser), 0)
        << parser;
  }
  std::size_t files = 0;
  // The iterator gives hidden names as well and leaves out "." and "..", so a temporary file with
  // a leading dot would raise the count above r.csv and p.svg.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(folder / ""))) {
    ++files;
  }
  EXPECT_EQ(files, 2U) << "no temporary file left";
}

TEST(KluvenSuiteFormats, AnOutputNameWithoutFormatTakesTheFormatOfItsExtension) {
  // The extension decides only when no format is given: .txt gives the table, and r.json with
  // gbench or csv asked for holds that format instead. The last two cases also try both spellings,
  // "--format gbench" and "--format=csv".
  const struct {
    const char* name;
    std::vector<std::string> more;
    const char* startsWith;
  } cases[] = {
      {"r.json", {}, "{\n  \"schema_version\": 2,"},
      {"r.csv", {}, "schema_version,program,version,"},
      {"r.md", {}, "# kluven_suite "},
      {"r.txt", {}, "kluven_suite "},
      {"r.json", {"--format", "gbench"}, "{\n  \"context\": {"},
      {"r.json", {"--format=csv"}, "schema_version,"},
  };
  for (const auto& c : cases) {
    ScopedTempFolder folder;
    std::vector<std::string> arguments = Quick({"--output", folder / c.name});
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    const RunResult result = RunSuite(arguments);
    ASSERT_EQ(result.exitStatus, 0) << c.name << result.standardError;
    EXPECT_TRUE(ReadFile(folder / c.name).starts_with(c.startsWith)) << c.name << "\n" << ReadFile(folder / c.name);
  }
}

// The samples of a saved JSON report, each multiplied by `factor`.
std::string Scaled(const std::string& json, double factor) {
  std::string scaled;
  // The group takes everything up to the first closing bracket, line breaks included, so a list
  // spread over several lines is matched whole.
  const std::regex samples("\"samples_ns\": \\[([^\\]]*)\\]");
  std::smatch match;
  std::string rest = json;
  // Each turn copies the text before a list unchanged, writes the scaled list and goes on with
  // what follows it. Only the samples change; other figures in the report, such as medians, stay
  // as saved.
  while (std::regex_search(rest, match, samples)) {
    scaled += match.prefix().str() + "\"samples_ns\": [";
    std::istringstream numbers(match[1].str());
    std::string number;
    bool first = true;
    while (std::getline(numbers, number, ',')) {
      // stod skips the blanks after a comma, and to_string writes six decimals: with a factor of
      // 0.001, "2000, 3000" becomes "2.000000, 3.000000".
      scaled += (first ? "" : ", ") + std::to_string(std::stod(number) * factor);
      first = false;
    }
    scaled += "]";
    // The suffix is copied to a new string before `rest` is replaced. That order matters because
    // `match` refers into `rest` and is no longer valid once it changes.
    rest = match.suffix().str();
  }
  return scaled + rest;
}

TEST(KluvenSuiteCompare, AVerdictPerArithmeticAndStatusThreeOnASlowdownWhenAsked) {
  ScopedTempFolder folder;
  // The name ends in .json and no format is given, so the report is saved as JSON, the form that
  // Scaled edits.
  const RunResult saved = RunSuite(Quick({"--passes", "6", "--output", folder / "saved.json"}));
  ASSERT_EQ(saved.exitStatus, 0) << saved.standardError;
  if (saved.standardError.find("cannot") != std::string::npos) {
    GTEST_SKIP() << saved.standardError;
  }
  // The same run as a baseline a thousand times faster, and one a thousand
  // times slower: whatever the machine's load, the verdicts are certain.
  std::ofstream(folder / "fast.json") << Scaled(ReadFile(folder / "saved.json"), 1e-3);
  std::ofstream(folder / "slow.json") << Scaled(ReadFile(folder / "saved.json"), 1e3);
  // A slowdown alters the status only when --fail-on-slowdown is given, 3 instead of 0, and a run
  // found faster ends with 0 even with that option.
  const struct {
    const char* baseline;
    bool failOnSlowdown;
    int status;
    const char* verdict;
  } cases[] = {
      {"fast.json", false, 0, "slower"},
      {"fast.json", true, 3, "slower"},
      {"slow.json", true, 0, "faster"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = Quick({"--passes", "6", "--compare", folder / c.baseline});
    if (c.failOnSlowdown) {
      arguments.push_back("--fail-on-slowdown");
    }
    const RunResult result = RunSuite(arguments);
    // A build may lack the reader for saved reports. That is a property of the build and not a
    // failure, so the test is skipped.
    if (result.standardError.find("cannot read saved reports") != std::string::npos) {
      GTEST_SKIP() << "built without a JSON reader";
    }
    EXPECT_EQ(result.exitStatus, c.status) << c.baseline << result.standardError;
    // The numbers are matched only by shape, and the change may have either sign; the verdict is
    // the one word that must be exact.
    const std::regex row(std::string("\ndouble +[0-9.]+ +[0-9.]+ +[-+][0-9.]+ % +\\[.*\\] +") + c.verdict + " +[0-9.]+ % +.*\n");
    EXPECT_TRUE(std::regex_search(result.standardOutput, row)) << c.baseline << "\n" << result.standardOutput;
  }
  // The name goes on below a regular file, so it cannot be opened. An unreadable baseline counts
  // as bad input, hence status 2 and not 1.
  const RunResult notAReport = RunSuite(Quick({"--compare", folder / "saved.json/x"}));
  EXPECT_EQ(notAReport.exitStatus, 2);
}

TEST(KluvenSuiteProcesses, PooledAndHeadToHeadWithAScriptThatRunsAnotherBuild) {
  if (kluven::testing::UnderEmulator()) {
    GTEST_SKIP() << "under an emulator the suite cannot start programs of its own target";
  }
  ScopedTempFolder folder;
  // Three processes of three rounds each; the report must list them separately, as three entries
  // of 3, and not only as a pooled total.
  const RunResult pooled = RunSuite(Quick({"--processes", "3", "--format", "json"}));
  ASSERT_EQ(pooled.exitStatus, 0) << pooled.standardError;
  if (pooled.standardError.find("cannot read") != std::string::npos) {
    GTEST_SKIP() << pooled.standardError;
  }
  EXPECT_NE(pooled.standardOutput.find("\"processes\": [3, 3, 3]"), std::string::npos) << pooled.standardOutput;
  // The other build: the same program at a hundred times the iterations
  // (the last value given wins), so this one is certainly faster per pass.
  const fs::path other = folder / "other build";
  // "$@" hands on the suite's arguments unchanged, and the added --iterations 10000 comes after
  // the 100 they already hold. exec replaces the shell, so the program's status and any signal
  // reach the suite directly. The blank in the file's name checks that the suite passes it on in
  // one piece.
  std::ofstream(other) << "#!/bin/sh\nexec '" << KLUVEN_SUITE_PATH << "' \"$@\" --iterations 10000\n";
  // A file made by ofstream has no execute permission, and the suite could not start the script
  // without it.
  fs::permissions(other, fs::perms::owner_all);
  const RunResult against = RunSuite(Quick({"--processes", "4", "--against", other, "--fail-on-slowdown"}));
  EXPECT_EQ(against.exitStatus, 0) << against.standardError;
  EXPECT_NE(against.standardOutput.find("head to head"), std::string::npos) << against.standardOutput;
  // A minus sign is required before the change, since this build must come out faster, and four
  // processes must give four pairs.
  const std::regex row("\ndouble +[0-9.]+ +[0-9.]+ +-[0-9.]+ % +\\[.*\\] +faster +1.0 % +4 process pairs\n");
  EXPECT_TRUE(std::regex_search(against.standardOutput, row)) << against.standardOutput;
  // A program that cannot be started gives status 1, like other failures of the run, and not the 2
  // of a malformed command line.
  const RunResult missing = RunSuite(Quick({"--processes", "2", "--against", folder / "none"}));
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.standardError.find("cannot run"), std::string::npos) << missing.standardError;
}

TEST(KluvenSuiteHelp, ListsEveryOptionWithItsDefault) {
  const RunResult result = RunSuite({"--help"});
  ASSERT_EQ(result.exitStatus, 0);
  // The expected text comes from the suite's own function compiled into this test, so what is
  // checked is that the process prints it whole and adds nothing.
  EXPECT_EQ(result.standardOutput, kluven::suite::HelpText());
  EXPECT_TRUE(result.standardOutput.starts_with(kluven::suite::UsageLine() + "\n"));
  EXPECT_EQ(result.standardError, "");
  const RunResult version = RunSuite({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  // regex_match has to cover the whole output, so a second line or a trailing blank would fail.
  EXPECT_TRUE(std::regex_match(version.standardOutput, std::regex("kluven_suite \\d+\\.\\d+\\.\\d+\n")))
      << version.standardOutput;
}

// A run of a few milliseconds, with the progress line's delay set to none,
// so that what shows depends on the terminal and --quiet alone.
// One process, whose own phases show.
const std::vector<std::string> kProgressRun = {"--arith", "double", "--iterations", "1000", "--passes", "8",
                                               "--warmup", "0", "--min-time", "0", "--plot", "/dev/null",
                                               "--processes", "1"};

// The two conditions are tried separately: without a terminal nothing shows even though --quiet is
// absent, and on a terminal --quiet alone must suppress the line.
TEST(KluvenSuiteProgress, OnlyOnATerminalAndNotWhenQuiet) {
  const struct {
    const char* name;
    bool terminal;
    bool quiet;
    bool shown;
  } cases[] = {
      {"standard error on a pipe", false, false, false},
      {"standard error on a terminal", true, false, true},
      {"a terminal, but --quiet", true, true, false},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.withTerminal = c.terminal;
    options.standardErrorToTerminal = c.terminal;
    options.arguments = kProgressRun;
    options.environment = {"KLUVEN_SUITE_PROGRESS_AFTER=0"};
    if (c.quiet) {
      options.arguments.push_back("--quiet");
    }
    const RunResult result = RunProgram(KLUVEN_SUITE_PATH, options);
    ASSERT_EQ(result.exitStatus, 0) << c.name;
    EXPECT_TRUE(result.standardOutput.starts_with("kluven_suite ")) << c.name;
    EXPECT_TRUE(OnlyWarnings(result.standardError)) << c.name;
    // The warnings follow the run on standard error, wherever it goes.
    const std::string progress = result.terminal.substr(0, result.terminal.find("warning: "));
    if (c.shown) {
      // Each phase redraws the same line, starting with a carriage return and an erase. The ^ on
      // the first pattern means that nothing may reach the terminal before the estimate, and a
      // single digit is enough for the round because the run has only 8.
      for (const char* phase : {"^\r\033\\[Kestimating double \\(1 of 1\\)",
                                "\r\033\\[Kround \\d of 8, about \\d+:\\d\\d:\\d\\d left",
                                "\r\033\\[Kplotting double \\(1 of 1\\), about \\d+:\\d\\d:\\d\\d left"}) {
        EXPECT_TRUE(std::regex_search(progress, std::regex(phase))) << c.name << ": " << phase << "\n" << progress;
      }
      // The last phase must be wiped before the warnings follow, or they would be written onto the
      // end of it.
      EXPECT_TRUE(progress.ends_with("\r\033[K")) << c.name << ": erased when done";
    } else {
      EXPECT_EQ(progress, "") << c.name;
    }
  }
}

// --steps over two arithmetics and a few iterations: a second or so.
std::vector<std::string> Steps(std::vector<std::string> more) {
  // As in Quick, the extra arguments come last and so win over the ones set here.
  std::vector<std::string> arguments = {"--steps", "--arith", "double,real48", "--iterations", "60"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// What `script` prints reading `text` in Python; empty without python3.
std::string PythonReading(const std::string& text, const std::string& script) {
  // Unlike ReadByPython, this takes text already produced, so one test can read the output of two
  // runs and compare the results.
  if (!HasCommand("python3")) {
    return "";
  }
  std::string found;
  EXPECT_EQ(Shell("python3 -c '" + script + "'", text, found), 0) << found;
  return found;
}

TEST(KluvenSuiteSteps, CsvAndJsonHoldTheSameFieldsForEveryStep) {
  // These are two separate runs, so their timings differ; the scripts therefore print only field
  // names and pairs of arithmetic and step.
  const RunResult csv = RunSuite(Steps({"--format", "csv"}));
  const RunResult json = RunSuite(Steps({"--format", "json"}));
  ASSERT_EQ(csv.exitStatus, 0) << csv.standardError;
  ASSERT_EQ(json.exitStatus, 0) << json.standardError;
  const std::string csvFields = PythonReading(csv.standardOutput,
                                              "import csv,sys\n"
                                              "rows = list(csv.DictReader(sys.stdin))\n"
                                              "print(sorted(rows[0]))\n"
                                              "print([(r[\"arithmetic\"], r[\"step\"]) for r in rows])");
  // The CSV is flat while the JSON is nested, so the script gathers the keys of the result, its
  // first step, the host and the run into one set. In Python - binds tighter than |, so "steps",
  // the name of the nesting itself, is removed from the result's keys alone.
  const std::string jsonFields =
      PythonReading(json.standardOutput,
                    "import json,sys\n"
                    "d = json.load(sys.stdin)\n"
                    "r = d[\"results\"]\n"
                    "fields = set(r[0]) - {\"steps\"} | set(r[0][\"steps\"][0]) | set(d[\"host\"]) | set(d[\"run\"])\n"
                    "print(sorted(fields))\n"
                    "print([(a[\"arithmetic\"], s[\"step\"]) for a in r for s in a[\"steps\"]])");
  if (csvFields.empty()) {
    GTEST_SKIP() << "no python3 to read the CSV and the JSON";
  }
  EXPECT_EQ(csvFields, jsonFields);
  // Builds the list as Python prints it, with \x27 for the single quote: ('double', 'square'),
  // ('double', 'sqrt') and so on, 2 arithmetics by 9 steps making 18 pairs in the kernel's order.
  std::string pairs;
  for (const char* arithmetic : {"double", "real48"}) {
    for (const char* step : {"square", "sqrt", "ln", "exp", "arctan", "sin", "cos", "divide", "+1"}) {
      pairs += std::string(pairs.empty() ? "" : ", ") + "(\x27" + arithmetic + "\x27, \x27" + step + "\x27)";
    }
  }
  // Only the second printed line is compared with fixed text. The field names on the first were
  // checked between the two formats, so a field added to both does not break the test.
  EXPECT_TRUE(csvFields.ends_with("[" + pairs + "]\n")) << csvFields;
}

TEST(KluvenSuiteSteps, TableMarkdownAndPictureEachComeWhole) {
  ScopedTempFolder folder;
  const RunResult table = RunSuite(Steps({"--plot", folder / "steps.svg"}));
  ASSERT_EQ(table.exitStatus, 0) << table.standardError;
  // Unlike the timing runs, which may warn and are checked with OnlyWarnings, a --steps run has to
  // keep standard error empty.
  EXPECT_EQ(table.standardError, "");
  // The patterns take one piece from each part of the report, from the heading to the interaction
  // line, so a part that is left out is noticed. The plus sign of the step "+1" is escaped because
  // it is an operator in a regular expression.
  for (const char* pattern : {"^kluven_suite \\S+ --steps: 60 iterations from 1", "\ndouble +53 ", "\nreal48 +40 ",
                              "\nreal48: 40 bits, reference 110 bits", "\n\\+1 +\\d", "\ninteraction +"}) {
    EXPECT_TRUE(std::regex_search(table.standardOutput, std::regex(pattern))) << pattern << "\n" << table.standardOutput;
  }
  const RunResult markdown = RunSuite(Steps({"--format", "markdown"}));
  ASSERT_EQ(markdown.exitStatus, 0) << markdown.standardError;
  // The heading, an empty line and the start of the table must follow one another directly, since
  // Markdown needs the empty line to tell them apart.
  EXPECT_TRUE(std::regex_search(markdown.standardOutput, std::regex("\n### real48: 40 bits[^\n]*\n\n\\| step \\|")))
      << markdown.standardOutput;
  const std::string svg = ReadFile(folder / "steps.svg");
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
  std::string parser;
  if (HasCommand("xmllint")) {
    EXPECT_EQ(Shell("xmllint --noout -", svg, parser), 0) << parser;
  }
}

}  // namespace
