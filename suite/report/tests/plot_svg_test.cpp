// The plot's geometry: where points fall, where lines break, and what the
// legend says.
#include "suite/report/plot_svg.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// Builds a report from pairs of name and errors, leaving all else at its defaults. The first
// pair's length becomes the iteration count, so lines must not be empty; a test that wants several
// iterations a column raises plan.iterations afterwards.
SuiteReport ReportWith(const std::vector<std::pair<std::string, std::vector<double>>>& lines) {
  SuiteReport report;
  report.plan.iterations = static_cast<std::int32_t>(lines.front().second.size());
  for (const auto& [name, errors] : lines) {
    ArithmeticResult result;
    result.name = name;
    result.errorTrajectory = errors;
    report.results.push_back(result);
  }
  return report;
}

// Returns the d attribute of each path element in document order. The pattern needs d to be the
// first attribute, directly after the element's name.
std::vector<std::string> Paths(const std::string& svg) {
  std::vector<std::string> paths;
  // The iterator keeps a pointer to the regex, so it must be a named object that outlives the
  // loop.
  const std::regex path("<path d=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
    paths.push_back((*it)[1]);
  }
  return paths;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(PlotSvg, PlacesEachErrorOnTheLogScale) {
  // Decades 1e-3 to 1e0 over the plot's height (y 480 at the bottom, 50 at
  // the top); iterations 1 to 3 over its width (x 90 to 730).
  const auto paths = Paths(PlotSvg(ReportWith({{"double", {1e-3, 1e-2, 1.0}}})));
  ASSERT_EQ(paths.size(), 1U);
  // 1e-2 is one decade of three above the bottom: 480 - 430 / 3 = 336.7. Iteration 2 lies halfway
  // across: (90 + 730) / 2 = 410.
  EXPECT_EQ(paths[0], "M90.0 480.0 L410.0 336.7 L730.0 50.0");
}

// A zero has no logarithm and so no point. Each unbroken run of nonzero errors starts with an M
// and adds an L for each further point: five errors with a zero in third place give two runs of
// two, hence 2 M and 2 L.
TEST(PlotSvg, BreaksTheLineWhereTheErrorIsZero) {
  const struct {
    std::vector<double> errors;
    std::size_t moves;
    std::size_t draws;
    const char* why;
  } cases[] = {
      {{1e-9, 1e-8, 0, 1e-8, 1e-7}, 2, 2, "a zero between: two pieces"},
      {{0, 0, 1e-8, 1e-7, 1e-6}, 1, 2, "zeros first: the line starts later"},
      {{1e-9, 1e-8, 1e-7, 1e-6, 1e-5}, 1, 4, "no zero: one piece"},
  };
  for (const auto& c : cases) {
    const auto paths = Paths(PlotSvg(ReportWith({{"double", c.errors}})));
    ASSERT_EQ(paths.size(), 1U) << c.why;
    EXPECT_EQ(Count(paths[0], "M"), c.moves) << c.why << ": " << paths[0];
    EXPECT_EQ(Count(paths[0], "L"), c.draws) << c.why << ": " << paths[0];
  }
}

TEST(PlotSvg, PutsEachColumnAtTheMiddleOfItsIterations) {
  SuiteReport report = ReportWith({{"float", {1e-3, 1e-2, 1.0}}});
  report.plan.iterations = 300;  // 100 iterations a column: middles 50.5, 150.5, 250.5 of 1..300
  const auto paths = Paths(PlotSvg(report));
  ASSERT_EQ(paths.size(), 1U);
  // The first middle lies at 90 + 640 * (50.5 - 1) / 299 = 196.0, so the line no longer reaches
  // the plot's edges.
  EXPECT_EQ(paths[0], "M196.0 480.0 L410.0 336.7 L624.0 50.0");
}

TEST(PlotSvg, ListsEveryArithmeticInTheLegend) {
  const std::string svg =
      PlotSvg(ReportWith({{"a<b&c", {1e-5, 1e-4}}, {"mpfr:1024", {0, 0}}, {"real48", {1e-6, 1e-6}}}));
  // mpfr:1024 has only zeros, so three arithmetics give two paths, yet its legend entry must
  // remain.
  EXPECT_EQ(Paths(svg).size(), 2U) << "no line for an arithmetic with no error";
  EXPECT_NE(svg.find(">a&lt;b&amp;c</text>"), std::string::npos) << "names escaped";
  EXPECT_NE(svg.find(">mpfr:1024 (no error)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">real48</text>"), std::string::npos);
  EXPECT_NE(svg.find(">iteration i</text>"), std::string::npos);
  EXPECT_NE(svg.find(">|A - (i + 1)|</text>"), std::string::npos);
}

}  // namespace

namespace {

using namespace kluven::suite;

// Returns the first capture group of each match as a number, in document order. A pattern without
// a group would make stod throw on an empty string.
std::vector<double> Numbers(const std::string& svg, const std::string& pattern) {
  std::vector<double> numbers;
  const std::regex number(pattern);
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), number); it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stod((*it)[1]));
  }
  return numbers;
}

TEST(PlotSvg, DrawsEverySampleAndTheMediansIntervalOnOneTimeAxis) {
  // Samples from 1 us to 100 us: two decades over x 90 to 730.
  SuiteReport report = ReportWith({{"double", {1e-3}}, {"real48", {1e-3}}});
  report.results[0].samplesNs = {2000, 10000, 10000, 0, 100000};
  report.results[1].samplesNs = {10000, 10000, 10000, 10000, 10000, 10000};
  // ReportWith leaves time at its defaults, so the statistics are made from the samples set above
  // before the plot is drawn.
  for (ArithmeticResult& r : report.results) {
    r.time = Summarize(r.samplesNs);
  }
  const std::string svg = PlotSvg(report);
  // 2000 ns is 2 us: 90 + 640 * log10(2) / 2 = 186.3. Without its zero, double gives four circles;
  // real48 gives six.
  EXPECT_EQ(Numbers(svg, "<circle cx=\"([0-9.]+)\""), (std::vector<double>{186.3, 410, 410, 730, 410, 410, 410, 410, 410, 410}))
      << "a point per sample, none for a zero";
  // The range of five samples holds the median with a chance of 1 - 2 / 32 = 93.75 %, short of 95
  // %; six samples reach 96.9 %.
  EXPECT_EQ(Numbers(svg, "class=\"interval\" x=\"([0-9.]+)\""), (std::vector<double>{90, 410}))
      << "double: too few samples for 95 %, the whole range, from a zero at the axis' start; real48: its samples";
  EXPECT_EQ(Numbers(svg, "<line x1=\"([0-9.]+)\" y1=\"[0-9.]+\" x2=\"[0-9.]+\" y2=\"[0-9.]+\" class=\"median\""),
            (std::vector<double>{410, 410}));
  EXPECT_NE(svg.find(">1 us</text>"), std::string::npos);
  EXPECT_NE(svg.find(">100 us</text>"), std::string::npos);
}

}  // namespace
