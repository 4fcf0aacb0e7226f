// A run against a baseline: the verdict follows the interval and the noise
// threshold, the interval carries the spread between processes (a
// simulation of many comparisons covers the true change as often as it
// says), head-to-head pairs are the neighbours in time, and a baseline
// that cannot be compared is refused or warned about.
#include "sample_report.hpp"
#include "suite/base/random.hpp"
#include "suite/measure/compare.hpp"
#include "suite/measure/saved_report.hpp"
#include "suite/report/format_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// Nine samples around `centre`, 1 % apart, in no order.
std::vector<double> Around(double centre) {
  std::vector<double> samples;
  // The offsets are symmetric about 0, so the median and the mean are both `centre`: Around(1000)
  // runs from 960 to 1040.
  for (const int i : {0, -3, 2, -1, 4, -4, 1, -2, 3}) {
    samples.push_back(centre * (1 + 0.01 * i));
  }
  return samples;
}

// Sets the name and the samples alone. The statistics in `time` stay at their zero defaults, so
// the changes expected in the comparisons below have to come from samplesNs.
ArithmeticResult Result(const std::string& name, std::vector<double> samples) {
  ArithmeticResult r;
  r.name = name;
  r.samplesNs = std::move(samples);
  return r;
}

// Processes of one arithmetic, each with the given median (three samples
// around it).
SuiteReport Processes(const std::vector<double>& medians) {
  // The processes' samples lie end to end in one vector and processRounds tells where to cut it,
  // so the two must grow together: three medians give nine samples and {3, 3, 3}. The order of
  // `medians` is the order of the processes, which head-to-head pairing depends on.
  SuiteReport report;
  ArithmeticResult r = Result("double", {});
  for (const double m : medians) {
    r.samplesNs.insert(r.samplesNs.end(), {m * 0.999, m, m * 1.001});
    report.processRounds.push_back(3);
  }
  report.results.push_back(r);
  return report;
}

// Both reports leave processRounds empty, which stands for a single process. The medians 1200, 800
// and 1000 against 1000 make the changes 0.2, -0.2 and 0, and "extended", which the baseline
// lacks, must drop out without disturbing the order of the others.
TEST(CompareReports, OneProcessEachGivesTheChangeItsIntervalAndAVerdict) {
  SuiteReport baseline;
  baseline.results = {Result("double", Around(1000)), Result("real48", Around(1000)), Result("float", Around(1000))};
  SuiteReport current;
  current.results = {Result("double", Around(1200)), Result("real48", Around(800)), Result("float", Around(1000)),
                     Result("extended", Around(5000))};
  // Not head to head, no threshold given so that the default applies, and 7 as the bootstrap's
  // seed.
  const std::vector<Comparison> comparisons = CompareReports(baseline, current, false, std::nullopt, 7);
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
    EXPECT_EQ(c.intervalFrom, "the rounds of one process each");
  }
  EXPECT_TRUE(AnySlower(comparisons));
  // The faster and the unchanged arithmetic together must not count as slower.
  EXPECT_FALSE(AnySlower({comparisons[1], comparisons[2]}));
  const std::vector<Comparison> again = CompareReports(baseline, current, false, std::nullopt, 7);
  EXPECT_EQ(again[2].changeInterval.low, comparisons[2].changeInterval.low) << "the same seed, the same interval";
}

TEST(CompareReports, AVerdictOnlyWhenTheWholeIntervalIsBeyondTheNoiseThreshold) {
  const std::vector<double> base = {1000, 1030, 990, 1010};
  // Where the four factors are equal, the pairs agree exactly and the interval shrinks to a point,
  // so the verdict turns on the threshold alone. The last case has pairs that disagree, 3 % up and
  // 1 % down, and there even a threshold of 0 must give no verdict.
  const struct {
    std::vector<double> factors;  // of each pair, the measured over the baseline
    std::optional<double> threshold;
    Verdict verdict;
    const char* why;
  } cases[] = {
      {{1.02, 1.02, 1.02, 1.02}, std::nullopt, Verdict::Slower, "2 %, exactly, beyond the default 1 %"},
      {{0.98, 0.98, 0.98, 0.98}, std::nullopt, Verdict::Faster, "-2 %"},
      {{1.005, 1.005, 1.005, 1.005}, std::nullopt, Verdict::NoSignificantChange, "0.5 %: certain, but within 1 %"},
      {{1.02, 1.02, 1.02, 1.02}, 0.03, Verdict::NoSignificantChange, "2 % within a threshold of 3 %"},
      {{1.005, 1.005, 1.005, 1.005}, 0.0, Verdict::Slower, "no threshold: any certain change"},
      {{1.03, 0.99, 1.03, 0.99}, 0.0, Verdict::NoSignificantChange, "a mean of 1 % whose interval holds 0"},
  };
  for (const auto& c : cases) {
    std::vector<double> now;
    for (std::size_t i = 0; i < base.size(); ++i) {
      // Process i of this run is tied to process i of the baseline, so the uneven base values
      // cancel within the pair and the factor is what remains.
      now.push_back(base[i] * c.factors[i]);
    }
    const std::vector<Comparison> comparisons = CompareReports(Processes(base), Processes(now), true, c.threshold, 1);
    // Fatal, since the lines after it index the first comparison.
    ASSERT_EQ(comparisons.size(), 1U);
    EXPECT_EQ(comparisons[0].verdict, c.verdict) << c.why << " [" << comparisons[0].changeInterval.low << ", "
                                                 << comparisons[0].changeInterval.high << "]";
    EXPECT_EQ(comparisons[0].intervalFrom, "4 process pairs");
  }
}

TEST(CompareReports, HeadToHeadPairsTheNeighboursInTime) {
  // Each pair shares its moment's speed, which varies by a third; within
  // a pair the measured build is 5 % slower. Pairs give exactly 5 %; the
  // same processes taken apart cannot tell it from no change.
  const std::vector<double> base = {1000, 1300, 800, 1250, 950};
  std::vector<double> now;
  for (const double b : base) {
    now.push_back(b * 1.05);
  }
  const Comparison paired = CompareReports(Processes(base), Processes(now), true, std::nullopt, 1).front();
  EXPECT_NEAR(paired.change, 0.05, 1e-12);
  EXPECT_NEAR(paired.changeInterval.low, 0.05, 1e-12);
  EXPECT_NEAR(paired.changeInterval.high, 0.05, 1e-12);
  EXPECT_EQ(paired.verdict, Verdict::Slower);
  // The same numbers without pairing: the medians within a side range from 800 to 1300, which
  // swamps a shift of 5 %.
  const Comparison apart = CompareReports(Processes(base), Processes(now), false, std::nullopt, 1).front();
  EXPECT_LT(apart.changeInterval.low, 0);
  EXPECT_EQ(apart.verdict, Verdict::NoSignificantChange);
  // The values are the same but their partners are wrong: 840 now meets 1000 and 1312.5 meets 950,
  // so the ratios spread from about 0.81 to 1.38 instead of all being 1.05.
  std::vector<double> shuffled = {now[2], now[0], now[4], now[1], now[3]};
  const Comparison wrong = CompareReports(Processes(base), Processes(shuffled), true, std::nullopt, 1).front();
  EXPECT_GT(wrong.changeInterval.high - wrong.changeInterval.low, 0.1) << "pairs out of step lose the drift's cancelling";
}

// A synthetic run: each process shifted by its own factor (sd
// `betweenSd`), its rounds correlated (lag-1 0.5, sd 0.5 %).
std::vector<double> SyntheticProcess(double centre, double betweenSd, std::size_t rounds, SuiteRandom& random,
                                     std::vector<double>& into) {
  // The added 0.5 keeps u above 0, where the logarithm would be infinite; the smallest u limits a
  // draw to about 6.6 standard deviations. u and v are drawn in separate statements, so the order
  // of draws, and with it the sequence for a seed, is fixed.
  const auto normal = [&random]() {
    // Box-Muller from two uniform draws in (0, 1).
    const double u = (static_cast<double>(random.Below(1U << 30)) + 0.5) / (1U << 30);
    const double v = (static_cast<double>(random.Below(1U << 30)) + 0.5) / (1U << 30);
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
  };
  // Drawn once per call, so all rounds of the process share it and more rounds don't average it
  // away.
  const double shift = betweenSd * normal();
  // Starts at the spread the noise keeps later on, so the first round is no quieter than the rest.
  double noise = 0.005 * normal();
  for (std::size_t i = 0; i < rounds; ++i) {
    // The variance stays level: 0.25 of the old plus 0.75 of the fresh makes 1, which holds the
    // standard deviation at 0.005 while neighbours correlate at 0.5.
    noise = 0.5 * noise + 0.005 * std::sqrt(0.75) * normal();
    into.push_back(centre * std::exp(shift + noise));
  }
  // Holds everything in `into`, earlier processes included, so a caller that wants this process's
  // values alone must pass an empty vector.
  return into;
}

// Appends each process's six rounds to one vector and notes a 6 for it in processRounds, so three
// processes give 18 samples.
SuiteReport SyntheticRun(double centre, int processes, double betweenSd, SuiteRandom& random) {
  SuiteReport report;
  ArithmeticResult r = Result("double", {});
  for (int p = 0; p < processes; ++p) {
    SyntheticProcess(centre, betweenSd, 6, random, r.samplesNs);
    report.processRounds.push_back(6);
  }
  report.results.push_back(r);
  return report;
}

TEST(CompareReports, TheIntervalCoversTheTrueChangeAsOftenAsItSays) {
  // 2000 comparisons of three and four processes whose medians differ by
  // 1.5 % (sd) from one process to the next, with a true change of +4 %.
  // Without the spread between processes in it, the interval would cover
  // the change in about a third of them.
  SuiteRandom random(2027);
  // Counts the draws whose interval holds the true change, 1040 / 1000 - 1 = 0.04. One generator
  // runs through all draws, so they differ from each other, while its fixed seed makes the count
  // repeatable.
  int covered = 0;
  constexpr int kDraws = 2000;
  for (int draw = 0; draw < kDraws; ++draw) {
    const SuiteReport baseline = SyntheticRun(1000, 3, 0.015, random);
    const SuiteReport current = SyntheticRun(1040, 4, 0.015, random);
    const Comparison c = CompareReports(baseline, current, false, std::nullopt, 1).front();
    covered += c.changeInterval.low <= 0.04 && 0.04 <= c.changeInterval.high ? 1 : 0;
  }
  // Bounded on both sides, 1840 to 1960 of 2000: an interval that is too wide fails as well as one
  // that is too narrow. At a true 95 % the count varies by about 10 from chance, so the margin of
  // 60 leaves room for an approximate interval.
  EXPECT_GE(covered, kDraws * 92 / 100);
  EXPECT_LE(covered, kDraws * 98 / 100);
}

TEST(CompareReports, HeadToHeadCoverageWithADriftBothSidesShare) {
  SuiteRandom random(7);
  int covered = 0;
  constexpr int kDraws = 2000;
  for (int draw = 0; draw < kDraws; ++draw) {
    SuiteReport baseline;
    SuiteReport current;
    // The results have to exist before the inner loop, which appends to results[0] on both sides.
    baseline.results.push_back(Result("double", {}));
    current.results.push_back(Result("double", {}));
    for (int pair = 0; pair < 8; ++pair) {
      // The machine's speed of the moment, shared by the pair, and each
      // process's own 1 %.
      std::vector<double> moment;
      // The draw is exp of a normal, hence positive, so the speed stays above 1000 * exp(-0.05),
      // about 951, and now and then rises far higher.
      const double speed = 1000 * std::exp(0.05 * (SyntheticProcess(1, 1, 1, random, moment)[0] - 1));
      SyntheticProcess(speed, 0.01, 6, random, baseline.results[0].samplesNs);
      // The factor 1.1 is the true change of 0.1 that the interval should hold; the shared speed
      // drops out of the pair's ratio.
      SyntheticProcess(speed * 1.1, 0.01, 6, random, current.results[0].samplesNs);
      baseline.processRounds.push_back(6);
      current.processRounds.push_back(6);
    }
    const Comparison c = CompareReports(baseline, current, true, std::nullopt, 1).front();
    covered += c.changeInterval.low <= 0.1 && 0.1 <= c.changeInterval.high ? 1 : 0;
  }
  EXPECT_GE(covered, kDraws * 92 / 100);
  EXPECT_LE(covered, kDraws * 98 / 100);
}

TEST(CompareReports, TheDefaultThresholdIsTheSpreadBetweenProcessesAtLeastOnePercent) {
  // Medians 0.1 % apart lie below the floor, so the threshold must be the constant itself and is
  // compared exactly.
  const Comparison tight = CompareReports(Processes({1000, 1001, 999}), Processes({1000, 1001, 999}), false, std::nullopt, 1)[0];
  EXPECT_EQ(tight.noiseThreshold, kLeastNoiseThreshold);
  // The standard deviation of 1000, 1050 and 950 is sqrt((0 + 2500 + 2500) / 2) = 50, or 5 % of
  // the centre. The tolerance of 0.002 allows for a spread taken in logarithms, which is slightly
  // different.
  const Comparison loose = CompareReports(Processes({1000, 1050, 950}), Processes({1000, 1050, 950}), false, std::nullopt, 1)[0];
  EXPECT_NEAR(loose.noiseThreshold, 0.05, 0.002) << "one process differs from the next by about 5 %";
  EXPECT_EQ(loose.intervalFrom, "3 and 3 processes");
}

TEST(BaselineRefusal, RefusesOtherIterations) {
  SuiteReport baseline = SampleReport();
  baseline.plan.iterations = 2500;
  // An empty string means the baseline is accepted.
  EXPECT_EQ(BaselineRefusal(baseline, 2500), "");
  EXPECT_EQ(BaselineRefusal(baseline, 2600),
            "the baseline ran 2500 iterations a pass, this run 2600: a pass of another length is another kernel");
}

TEST(ComparisonWarnings, NameAOneProcessSideAndAnotherHostBuildOrList) {
  const SuiteReport many = Processes({1000, 1001, 999});
  // Each case alters one thing in a baseline that otherwise equals the current run, so a warning
  // can be traced to that change. Clearing processRounds leaves the nine samples in place but
  // makes them count as one process.
  const struct {
    std::function<void(SuiteReport&)> change;
    bool headToHead;
    std::vector<WarningKind> kinds;
    const char* why;
  } cases[] = {
      {[](SuiteReport&) {}, false, {}, "the same build and host, three processes each"},
      {[](SuiteReport& b) { b.processRounds.clear(); }, false, {WarningKind::OneProcess}, "a baseline of one process"},
      {[](SuiteReport& b) { b.host.hostName = "elsewhere"; }, false, {WarningKind::OtherBaseline}, "another host"},
      {[](SuiteReport& b) { b.host.buildFlags = "-O0"; }, false, {WarningKind::OtherBaseline}, "another build"},
      {[](SuiteReport& b) { b.version = "0.9"; }, true, {}, "head to head another build is the point"},
      {[](SuiteReport& b) { b.results[0].name = "float"; }, false, {WarningKind::OtherBaseline}, "other arithmetics"},
  };
  for (const auto& c : cases) {
    // A new copy for each case, so one case's change doesn't reach the next.
    SuiteReport baseline = many;
    c.change(baseline);
    std::vector<WarningKind> kinds;
    for (const Warning& w : ComparisonWarnings(baseline, many, c.headToHead)) {
      kinds.push_back(w.kind);
    }
    // Compares the whole list, so an extra, repeated or missing warning fails too.
    EXPECT_EQ(kinds, c.kinds) << c.why;
  }
}

#if defined(KLUVEN_SUITE_HAS_JSON)
TEST(ReadReport, ReadsBackEverySampleAndTheProcessesOfAJsonReport) {
  SuiteReport report = SampleReport();
  report.processRounds = {4, 5};
  // Filled from the pass times so that the optional CPU series is present; that is why it is
  // checked against samplesNs further down.
  report.results[0].cpuSamplesNs = report.results[0].samplesNs;
  report.results[0].contended = 3;
  SuiteReport read;
  std::string problem;
  ASSERT_TRUE(ReadReport(FormatJson(report), read, problem)) << problem;
  ASSERT_EQ(read.results.size(), 2U);
  EXPECT_EQ(read.results[0].name, "double");
  // Exact equality of doubles: it holds when the report is written with enough digits for each
  // sample to come back unchanged.
  EXPECT_EQ(read.results[0].samplesNs, report.results[0].samplesNs);
  EXPECT_EQ(read.results[0].cpuSamplesNs, report.results[0].samplesNs);
  EXPECT_EQ(read.results[0].contended, 3);
  EXPECT_EQ(read.results[1].samplesNs, report.results[1].samplesNs);
  // The reader forms the statistics again from the samples, so this checks that calculation rather
  // than a stored figure.
  EXPECT_EQ(read.results[0].time.median, report.results[0].time.median);
  EXPECT_EQ(read.processRounds, report.processRounds);
  EXPECT_EQ(read.plan.iterations, report.plan.iterations);
  EXPECT_EQ(read.host.hostName, "box");
  EXPECT_EQ(read.results[0].accuracy.finalA, report.results[0].accuracy.finalA);
}

TEST(ReadReport, RefusesWhatIsNotASavedReport) {
  // From the outside in: text cut short, JSON that is no object, another schema version, a foreign
  // report, then a result without samples and one with a string among them. A wrong schema version
  // must be refused even though its list of results is empty and so holds nothing malformed.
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
    // New for each case, so a message left from the previous one can't pass for this one's.
    SuiteReport read;
    std::string problem;
    EXPECT_FALSE(ReadReport(c.text, read, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}
#endif

}  // namespace
