// A run against a saved one: the verdict follows the samples, the
// interval holds the change, the saved report is read back exactly, and a
// text that is not a report is refused.
#include "sample_report.hpp"
#include "suite/measure/compare.hpp"
#include "suite/report/format_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// Nine samples around `centre`, 1 % apart.
std::vector<double> Around(double centre) {
  std::vector<double> samples;
  for (int i = -4; i <= 4; ++i) {
    samples.push_back(centre * (1 + 0.01 * i));
  }
  return samples;
}

ArithmeticResult Result(const std::string& name, std::vector<double> samples) {
  ArithmeticResult r;
  r.name = name;
  r.samplesNs = std::move(samples);
  return r;
}

TEST(CompareRuns, GivesTheChangeItsIntervalAndAVerdict) {
  const SavedRun baseline{{{"double", Around(1000)}, {"real48", Around(1000)}, {"float", Around(1000)}}};
  const std::vector<ArithmeticResult> results = {
      Result("double", Around(1200)), Result("real48", Around(800)), Result("float", Around(1000)),
      Result("extended", Around(5000))};
  const std::vector<Comparison> comparisons = CompareRuns(baseline, results, 7);
  ASSERT_EQ(comparisons.size(), 3U) << "only the arithmetics in both runs";
  const struct {
    const char* name;
    double change;
    Verdict verdict;
  } expected[] = {
      {"double", 0.2, Verdict::Slower}, {"real48", -0.2, Verdict::Faster}, {"float", 0, Verdict::NoSignificantChange}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Comparison& c = comparisons[i];
    EXPECT_EQ(c.name, expected[i].name);
    EXPECT_NEAR(c.change, expected[i].change, 1e-12) << c.name;
    EXPECT_LE(c.changeInterval.low, c.change) << c.name;
    EXPECT_GE(c.changeInterval.high, c.change) << c.name;
    EXPECT_EQ(c.verdict, expected[i].verdict) << c.name;
  }
  EXPECT_TRUE(AnySlower(comparisons));
  EXPECT_FALSE(AnySlower({comparisons[1], comparisons[2]}));
  const std::vector<Comparison> again = CompareRuns(baseline, results, 7);
  EXPECT_EQ(again[2].changeInterval.low, comparisons[2].changeInterval.low) << "the same seed, the same interval";
}

#if defined(KLUVEN_SUITE_HAS_JSON)
TEST(ReadSavedRun, ReadsBackEverySampleOfAJsonReport) {
  const SuiteReport report = SampleReport();
  SavedRun run;
  std::string problem;
  ASSERT_TRUE(ReadSavedRun(FormatJson(report), run, problem)) << problem;
  ASSERT_EQ(run.samplesNs.size(), 2U);
  EXPECT_EQ(run.samplesNs[0].first, "double");
  EXPECT_EQ(run.samplesNs[0].second, report.results[0].samplesNs);
  EXPECT_EQ(run.samplesNs[1].second, report.results[1].samplesNs);
}

TEST(ReadSavedRun, RefusesWhatIsNotASavedReport) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"{\"program\": ", "not JSON"},
      {"[1, 2]", "not a kluven_suite JSON report of schema_version 2"},
      {"{\"program\": \"kluven_suite\", \"schema_version\": 1, \"results\": []}",
       "not a kluven_suite JSON report of schema_version 2"},
      {"{\"benchmarks\": []}", "not a kluven_suite JSON report of schema_version 2"},
      {"{\"program\": \"kluven_suite\", \"schema_version\": 2, \"results\": [{\"arithmetic\": \"double\"}]}",
       "a result without its arithmetic or its samples"},
      {"{\"program\": \"kluven_suite\", \"schema_version\": 2, \"results\": [{\"arithmetic\": \"double\", "
       "\"samples_ns\": [1, \"x\"]}]}",
       "a result without its arithmetic or its samples"},
  };
  for (const auto& c : cases) {
    SavedRun run;
    std::string problem;
    EXPECT_FALSE(ReadSavedRun(c.text, run, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}
#endif

}  // namespace
