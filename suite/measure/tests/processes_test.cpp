// The processes of a run on a fake runner: the children's arguments, the
// head-to-head order A B B A with one seed a pair, the pooling of their
// reports, and a child's failure passed on.
#include "sample_report.hpp"
#include "suite/measure/processes.hpp"
#include "suite/report/format_json.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kluven::suite {
namespace {

// Gives each child the sample report, its samples scaled by the program's
// factor, and logs the program and seed of every call.
class FakeRunner final : public ChildRunner {
 public:
  bool Run(const std::vector<std::string>& arguments, std::string& output, std::string& problem) override {
    // The arguments must hold --seed with a value after it, since the iterator is used without a
    // check; ChildArguments writes the pair.
    const auto seed = std::find(arguments.begin(), arguments.end(), "--seed");
    // Logged before the failure below, so that a failed child counts as a call too.
    calls.push_back(arguments.front() + "@" + *(seed + 1));
    if (arguments.front() == "broken") {
      problem = "broken ended with status 2";
      return false;
    }
    SuiteReport report = SampleReport();
    for (ArithmeticResult& r : report.results) {
      for (double& t : r.samplesNs) {
        // Doubling the other build's times makes its reports tell themselves apart from our own:
        // 197300 becomes 394600.
        t *= arguments.front() == "other" ? 2 : 1;
      }
      // One in each child, so that the pooled sum equals the number of processes.
      r.contended = 1;
    }
    output = FormatJson(report);
    return true;
  }
  std::vector<std::string> calls;
};

TimingPlan Plan() {
  TimingPlan plan;
  plan.arithmetics = {"double", "mpfr:2"};
  plan.iterations = 100;
  return plan;
}

TEST(ChildArguments, AreTheMeasurementsOptionsForOneProcessWritingJson) {
  TimingPlan plan = Plan();
  plan.minSampleSeconds = 0.002;
  plan.spread = false;
  // Compared as a whole list, so a change in the order of the options fails as well. The minimum
  // time is the plan's default, written with 17 significant digits so that the child reads back
  // the very same double.
  const std::vector<std::string> expected = {"prog", "--arith", "double,mpfr:2", "--iterations", "100", "--passes",
                                             std::to_string(kDefaultLeastRounds), "--warmup",
                                             std::to_string(kDefaultWarmupPasses), "--min-time", "0.29999999999999999",
                                             "--seed", "9", "--processes", "1", "--format", "json", "--quiet",
                                             "--min-sample-time", "0.002", "--no-spread"};
  EXPECT_EQ(ChildArguments("prog", plan, 9), expected);
}

#if defined(KLUVEN_SUITE_HAS_JSON)
// Four pairs make eight calls, pair p being calls 2p and 2p + 1. Both builds of a pair get the
// seed ProcessSeed gives for that pair, so they differ by the build and not by the random order.
TEST(RunAgainst, AlternatesABBAWithOneSeedAPair) {
  for (const std::uint64_t seed : {1ULL, 2ULL, 3ULL, 4ULL}) {
    FakeRunner runner;
    std::vector<SuiteReport> own;
    std::vector<SuiteReport> others;
    std::string problem;
    ASSERT_TRUE(RunAgainst(runner, "self", "other", Plan(), seed, 4, own, others, problem)) << problem;
    ASSERT_EQ(runner.calls.size(), 8U);
    // The seed decides which build starts, so the order is checked relative to the first call:
    // with self first, the calls run self, other, other, self.
    const bool selfFirst = runner.calls[0].starts_with("self");
    for (std::size_t pair = 0; pair < 4; ++pair) {
      const std::string& first = runner.calls[2 * pair];
      const std::string& second = runner.calls[2 * pair + 1];
      EXPECT_EQ(first.starts_with("self"), selfFirst == (pair % 2 == 0)) << "A B, B A, ...: pair " << pair;
      EXPECT_EQ(first.substr(first.find('@')), second.substr(second.find('@'))) << "one seed a pair";
      EXPECT_EQ(first.substr(first.find('@') + 1), std::to_string(ProcessSeed(seed, static_cast<int>(pair))));
    }
    EXPECT_EQ(own.size(), 4U);
    // Each report must land in its own build's list whichever ran first; the factor 2 would show a
    // swap.
    EXPECT_EQ(others[0].results[0].samplesNs[0], 2 * own[0].results[0].samplesNs[0]);
  }
  std::vector<bool> starts;
  for (std::uint64_t seed = 0; seed < 16; ++seed) {
    starts.push_back(AgainstOrder(2, seed)[0]);
  }
  // Sixteen seeds need only give each start at least once; an even split is not asked for.
  EXPECT_NE(std::count(starts.begin(), starts.end(), true), 0) << "either build may start, by the seed";
  EXPECT_NE(std::count(starts.begin(), starts.end(), false), 0);
}

TEST(PoolProcesses, JoinsTheSamplesInProcessOrderAndSumsTheCounts) {
  FakeRunner runner;
  std::vector<SuiteReport> processes;
  std::string problem;
  ASSERT_TRUE(RunProcesses(runner, "self", Plan(), 5, 3, processes, problem)) << problem;
  EXPECT_NE(ProcessSeed(5, 0), ProcessSeed(5, 1));
  // Unequal processes show that the cuts follow the samples each one holds: 9 + 4 + 9 = 22, not
  // three times nine.
  processes[1].results[0].samplesNs.resize(4);
  SuiteReport pooled;
  ASSERT_TRUE(PoolProcesses(processes, pooled, problem)) << problem;
  EXPECT_EQ(pooled.processRounds, (std::vector<int>{9, 4, 9})) << "each process's rounds";
  const std::vector<double>& one = processes[0].results[0].samplesNs;
  ASSERT_EQ(pooled.results[0].samplesNs.size(), 22U);
  EXPECT_TRUE(std::equal(one.begin(), one.end(), pooled.results[0].samplesNs.begin()));
  EXPECT_EQ(pooled.results[0].contended, 3);
  // The slices undo the pooling by these round counts: the second is samples 9 to 12, counted from
  // 0. Pooling in another order would give the wrong process's times.
  EXPECT_EQ(ProcessSlices(pooled.results[0].samplesNs, pooled.processRounds)[1], processes[1].results[0].samplesNs);
  EXPECT_EQ(pooled.results[0].time.count, 22U) << "the statistics of all samples";

  // The last process now lacks mpfr:2, so its samples cannot be joined arithmetic by arithmetic,
  // and the pooling must refuse with a reason.
  processes[2].results.pop_back();
  EXPECT_FALSE(PoolProcesses(processes, pooled, problem));
  EXPECT_EQ(problem, "the processes did not measure the same arithmetics");
}

// The first of three children fails, so the runner's own text must come back unchanged and the
// other two must not start.
TEST(RunProcesses, PassesOnAChildsFailure) {
  FakeRunner runner;
  std::vector<SuiteReport> processes;
  std::string problem;
  EXPECT_FALSE(RunProcesses(runner, "broken", Plan(), 5, 3, processes, problem));
  EXPECT_EQ(problem, "broken ended with status 2");
  EXPECT_EQ(runner.calls.size(), 1U) << "no more children after one failed";
}
#endif

}  // namespace
}  // namespace kluven::suite
