// The --steps formats over one small report: an arithmetic with an error,
// one without (its shares undefined), a skipped arithmetic's note, and a
// host whose fields hold a comma, a quote, a bar and an underscore.
#include "suite/report/format_csv.hpp"
#include "suite/report/format_json.hpp"
#include "suite/report/format_markdown.hpp"
#include "suite/report/format_table.hpp"
#include "suite/report/plot_steps_svg.hpp"
#include "suite/steps/steps_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

ArithmeticSteps Arithmetic(const std::string& name, double error) {
  ArithmeticSteps r;
  r.name = name;
  r.precisionBits = 40;
  r.referenceBits = 110;
  r.error = error;
  for (const Step step : kSteps) {
    StepFigures f;
    f.step = step;
    f.maxUlp = step == Step::Ln ? 2.25 : 0.5;
    f.meanUlp = 0.25;
    f.correctlyRounded = step == Step::Ln ? 0.5 : 1;
    f.worstIteration = 7;
    f.worstInput = step == Step::Divide ? "0.5 / 0.25" : "7.0000000001";
    f.worstUlp = step == Step::Ln ? 2.25 : -0.5;
    f.errorAlone = step == Step::Arctan ? error : 0;
    // An error of 0 has no shares, hence NAN. With a negative error, the steps whose errorAlone is
    // 0 get 0 / -0.25 = -0, a sign the CSV and JSON tests expect to see.
    f.share = error == 0 ? NAN : f.errorAlone / error;
    f.errorReplayed = step == Step::Arctan ? 0.75 * error : 0;
    f.shareReplayed = error == 0 ? NAN : f.errorReplayed / error;
    r.steps.push_back(f);
  }
  r.interaction = 0;
  r.interactionShare = error == 0 ? NAN : 0;
  r.interactionReplayed = 0.25 * error;
  r.interactionReplayedShare = error == 0 ? NAN : 0.25;
  return r;
}

StepsReport SampleReport() {
  StepsReport report;
  report.version = "1.2.3";
  report.host.processor = "Model X (x86_64)";
  report.host.compiler = "gcc 12.2.0";
  report.host.buildType = "Release";
  report.host.buildFlags = "-O3 -DNAME=\"a,b|c\"";
  report.host.cLibrary = "glibc 2.36";
  report.host.dateUtc = "2026-01-02T03:04:05Z";
  report.iterations = 7;
  report.results = {Arithmetic("real48", -0.25), Arithmetic("exact", 0)};
  report.notes = {{"extended", "no precision here; skipped"}};
  return report;
}

TEST(StepsCsv, OneRowPerArithmeticAndStepWithTheHostOnEach) {
  const std::string csv = FormatCsv(SampleReport());
  // Counting line ends counts rows only because no cell here holds a line end.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 9) << "a header, nine rows each, none for the note";
  EXPECT_TRUE(csv.starts_with(
      "arithmetic,precision_bits,reference_bits,error,interaction,interaction_share,interaction_replayed,"
      "interaction_replayed_share,step,max_ulp,mean_ulp,correctly_rounded,worst_iteration,worst_input,worst_ulp,"
      "error_alone,share,error_replayed,share_replayed,iterations,processor,compiler,build_type,build_flags,"
      "c_library,date_utc\n"))
      << csv;
  // The cells that close every row: the iteration count 7, then the host, its flags quoted and
  // their inner quotes doubled. The line end is included so that a match, which also begins with
  // one, covers a whole row.
  const std::string host = ",7,Model X (x86_64),gcc 12.2.0,Release,\"-O3 -DNAME=\"\"a,b|c\"\"\",glibc 2.36,"
                           "2026-01-02T03:04:05Z\n";
  // In the row for exact the undefined shares are empty cells, so commas stand side by side; a 0
  // there would claim a known share.
  for (const std::string& row :
       {"\nreal48,40,110,-0.25,0,0,-0.0625,0.25,ln,2.25,0.25,0.5,7,7.0000000001,2.25,0,-0,0,-0" + host,
        "\nreal48,40,110,-0.25,0,0,-0.0625,0.25,arctan,0.5,0.25,1,7,7.0000000001,-0.5,-0.25,1,-0.1875,0.75" + host,
        "\nexact,40,110,0,0,,0,,ln,2.25,0.25,0.5,7,7.0000000001,2.25,0,,0," + host}) {
    EXPECT_NE(csv.find(row), std::string::npos) << row << "\n" << csv;
  }
}

TEST(StepsJson, StepsNestedUnderTheirArithmeticNullForUndefinedSharesNotesListed) {
  const std::string json = FormatJson(SampleReport());
  // The patterns are regexes inside C++ literals, so four backslashes match one in the JSON. [^}]*
  // cannot pass a closing brace, which keeps the search for interaction_share from running on past
  // the end of the first step of exact.
  const struct {
    const char* pattern;
    const char* why;
  } cases[] = {
      {"\"mode\": \"steps\"", "the mode named"},
      {"\"run\": \\{\"iterations\": 7\\}", "the run"},
      {"\\{\"step\": \"divide\", \"max_ulp\": 0.5, \"mean_ulp\": 0.25, \"correctly_rounded\": 1, "
       "\"worst_iteration\": 7, \"worst_input\": \"0.5 / 0.25\", \"worst_ulp\": -0.5, \"error_alone\": 0, "
       "\"share\": -0, \"error_replayed\": 0, \"share_replayed\": -0\\}",
       "a step, every field"},
      {"\"arithmetic\": \"exact\",\n[^}]*\"interaction_share\": null", "no share of an error of 0"},
      {"\"share\": null, \"error_replayed\": 0, \"share_replayed\": null\\}", "no step's share either"},
      {"\"interaction_replayed\": -0.0625,\n *\"interaction_replayed_share\": 0.25,", "the replay's interaction"},
      {"\"notes\": \\[\n    \\{\"arithmetic\": \"extended\", \"note\": \"no precision here; skipped\"\\}\n  \\]",
       "the note"},
      {"\"build_flags\": \"-O3 -DNAME=\\\\\"a,b\\|c\\\\\"\"", "quotes escaped"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(std::regex_search(json, std::regex(c.pattern))) << c.why << "\n" << json;
  }
}

TEST(StepsTable, SummaryThenEachArithmeticTheNoteOnlyForStandardError) {
  const StepsReport report = SampleReport();
  const std::string table = FormatTable(report);
  // Gaps are matched with " +", so column widths may change without failing the test, while the
  // line ends tie a pattern to its row. "-?" accepts a zero share with or without its sign. For
  // exact, where every errorAlone is 0, the summary names square, the first step, and shows a dash
  // for each share.
  const struct {
    const char* pattern;
    const char* why;
  } cases[] = {
      {"\nreal48 +40 +-2\\.500e-01 +ln +2\\.250 +arctan +100\\.0 % +75\\.0 % +0\\.0 % +25\\.0 %\n", "the summary row"},
      {"\nexact +40 +0\\.000e\\+00 +ln +2\\.250 +square +- +- +- +-\n", "no shares of an error of 0"},
      {"\nreal48: 40 bits, reference 110 bits, A - \\(N\\+1\\) = -2\\.500000e-01\n", "an arithmetic's heading"},
      {"\nln +2\\.250 +0\\.250 +50\\.00 % +0\\.000e\\+00 +-?0\\.0 % +0\\.000e\\+00 +-?0\\.0 % +7 +7\\.0000000001\n",
       "a step's row"},
      {"\narctan +0\\.500 +0\\.250 +100\\.00 % +-2\\.500e-01 +100\\.0 % +-1\\.875e-01 +75\\.0 % +7 ", "alone, replayed"},
      {"\ninteraction +0\\.000e\\+00 +0\\.0 % +-6\\.250e-02 +25\\.0 %\n", "the interactions"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(std::regex_search(table, std::regex(c.pattern))) << c.why << "\n" << table;
  }
  // The note must not appear in the table; NoteLines gives it separately, with the program's name
  // in front.
  EXPECT_EQ(table.find("extended"), std::string::npos);
  EXPECT_EQ(NoteLines(report), "kluven_suite: note: extended: no precision here; skipped\n");
}

TEST(StepsMarkdown, TablesTheHostEscapedAndTheNote) {
  const std::string markdown = FormatMarkdown(SampleReport());
  // A dot does not match a line end, so the alignment rule must come directly below the header
  // row, without which Markdown shows no table.
  EXPECT_TRUE(std::regex_search(markdown, std::regex("\n\\| arithmetic \\| bits \\|.*\n\\| --- \\| ---: \\|")))
      << markdown;
  EXPECT_TRUE(std::regex_search(markdown, std::regex("\n### real48: 40 bits, reference 110 bits.*\n\n\\| step \\|")))
      << markdown;
  EXPECT_NE(markdown.find("\n| +1 | 0.500 |"), std::string::npos) << markdown;
  EXPECT_NE(markdown.find("- processor: Model X (x86\\_64)\n"), std::string::npos) << markdown;
  EXPECT_NE(markdown.find("\nNote: extended: no precision here; skipped\n"), std::string::npos) << markdown;
}

// Plain rounding would turn 0.99996 into 100.00 % and hide that some results were off. A negative
// zero loses its sign, a share outside 0 to 1 is shown as it is (-1.35 gives -135 %), and an
// undefined one is a dash.
TEST(StepsPercent, NeverShowsAShareBelowOneAsAHundred) {
  const struct {
    double share;
    int decimals;
    const char* expected;
  } cases[] = {
      {0.99996, 2, "99.99 %"}, {1.0, 2, "100.00 %"}, {0.5, 1, "50.0 %"},
      {-0.0, 1, "0.0 %"},      {-1.35, 0, "-135 %"}, {NAN, 1, "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PercentText(c.share, c.decimals), c.expected) << c.share;
  }
}

TEST(StepsPlot, BarsForErrorsAndSharesOnlyWhereThereAreAny) {
  StepsReport report = SampleReport();
  report.results[0].steps[0].maxUlp = 0;         // square exact: no bar, a "0"
  report.results[0].steps[1].maxUlp = INFINITY;  // sqrt infinitely off: a full bar, "inf"
  const std::string svg = PlotStepsSvg(report);
  const auto count = [&svg](const std::string& pattern) {
    const std::regex what(pattern);
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(svg.begin(), svg.end(), what), std::sregex_iterator()));
  };
  // Error bars: 8 + 9; share bars, alone and replayed: the first
  // arithmetic's 9 steps and the interaction, none for the one without an
  // error.
  EXPECT_EQ(count("<rect x="), 8 + 9 + 2 * 10U);
  EXPECT_EQ(count("fill-opacity"), 10U) << "the replayed ones light";
  EXPECT_EQ(count(">inf</text>"), 1U);
  // Only exact has an error of 0, so this text stands once, in place of its share bars.
  EXPECT_EQ(count("no final error to share"), 1U);
  EXPECT_EQ(count("stroke-dasharray"), 2U) << "the 0.5 ulp line in each row";
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\""));
}

}  // namespace
