/*
 * Tests the round runner piece by piece and then as a whole: filters, schedule, statistics and
 * flag parsing on their own, then a real run whose reported rows are inspected. The benchmarks are
 * registered during static initialization in one registry, so a test that runs some of them
 * narrows the choice by a filter. Such a test first calls InitializeOnce, then passes Capture
 * objects as reporters and reads the rows they collected. The other tests work on plain values and
 * need no set-up.
 */
#include "rounds.hpp"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using kluven_bench::RoundsOptions;
using BenchRun = kluven_bench::Run;

void Work(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(state.iterations());
  }
  // The same value in every round, so the counter's median is known exactly, whatever the timings.
  state.counters["items"] = 3;
}

void Failing(benchmark::State& state) {
  // Reported before the loop starts, so the loop below runs no iterations and the run carries an
  // error instead of a time.
  state.SkipWithError("fails on purpose");
  for (auto _ : state) {
  }
}

// Names that an unescaped filter would get wrong: "." and "+" match other
// names, "[0]" does not match itself.
const std::vector<std::string> kFilterNames = {"Filter/a.b", "Filter/aXb", "Filter/a.b/2", "Filter/x+1",
                                               "Filter/xx1", "Filter/[0]", "Filter/0", "Filter/{2}", "Filter/(c)"};

// Initialized after kFilterNames because that is defined earlier in this file; moved above it, the
// loop would read a vector not yet constructed.
const bool kRegistered = [] {
  for (const std::string& name : kFilterNames) {
    benchmark::RegisterBenchmark(name.c_str(), Work);
  }
  benchmark::RegisterBenchmark("Rounds/first", Work);
  benchmark::RegisterBenchmark("Rounds/second", Work);
  benchmark::RegisterBenchmark("Rounds/failing", Failing);
  return true;
}();

// Samples of a millisecond: the tests look at what is reported, never at how
// long anything took.
void InitializeOnce() {
  // A function-local static, so several tests can call this in any order and the flags are still
  // parsed once.
  static const bool initialized = [] {
    char program[] = "rounds_test";
    char min_time[] = "--benchmark_min_time=0.001";
    char* argv[] = {program, min_time, nullptr};
    int argc = 2;
    benchmark::Initialize(&argc, argv);
    return true;
  }();
  (void)initialized;
}

class Capture final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override {
    ++contexts;
    return true;
  }
  // Appends copies, so rows keeps the order of arrival over several calls.
  void ReportRuns(const std::vector<BenchRun>& runs) override { rows.insert(rows.end(), runs.begin(), runs.end()); }
  void Finalize() override { ++finalized; }

  std::vector<BenchRun> RowsOf(const std::string& name) const {
    std::vector<BenchRun> of;
    // run_name has no aggregate suffix, unlike benchmark_name(), so one name finds both the rounds
    // and their mean, median, stddev and cv.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(of),
                 [&](const BenchRun& r) { return r.run_name.str() == name; });
    return of;
  }

  std::vector<BenchRun> rows;
  int contexts = 0;
  int finalized = 0;
};

TEST(ExactNameFilter, SelectsTheBenchmarkOfThatNameAndNoOther) {
  InitializeOnce();
  for (const std::string& name : kFilterNames) {
    Capture capture;
    benchmark::RunSpecifiedBenchmarks(&capture, kluven_bench::ExactNameFilter(name));
    // A filter that is too wide gives more rows, one that misses its own name gives none.
    // "Filter/a.b/2" is there for a missing end anchor: it contains "Filter/a.b".
    ASSERT_EQ(capture.rows.size(), 1u) << name;
    EXPECT_EQ(capture.rows[0].benchmark_name(), name);
  }
}

TEST(Schedule, EveryRoundIsAPermutationInAFreshOrderFromTheSeed) {
  constexpr std::size_t kBenchmarks = 6;
  constexpr int kRounds = 8;
  const auto slots = kluven_bench::Schedule(kBenchmarks, kRounds, true, 42);
  ASSERT_EQ(slots.size(), kBenchmarks * kRounds);
  std::set<std::vector<std::size_t>> orders;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < kBenchmarks; ++i) {
      // Round r fills the slots from 6r to 6r + 5; round 2 with i = 3 is slot 15.
      const auto& slot = slots[static_cast<std::size_t>(round) * kBenchmarks + i];
      EXPECT_EQ(slot.round, round);
      order.push_back(slot.benchmark);
    }
    std::vector<std::size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5})) << "round " << round;
    orders.insert(order);
  }
  // Asks only for two different orders among the eight, since independent shuffles may repeat one.
  EXPECT_GT(orders.size(), 1u) << "every round in the same order";

  const auto again = kluven_bench::Schedule(kBenchmarks, kRounds, true, 42);
  const auto other = kluven_bench::Schedule(kBenchmarks, kRounds, true, 43);
  const auto benchmarks = [](const auto& s) {
    std::vector<std::size_t> b;
    for (const auto& slot : s) b.push_back(slot.benchmark);
    return b;
  };
  EXPECT_EQ(benchmarks(again), benchmarks(slots));
  EXPECT_NE(benchmarks(other), benchmarks(slots));
}

TEST(Schedule, WithoutInterleavingABenchmarksRoundsAreBackToBack) {
  const auto slots = kluven_bench::Schedule(2, 3, false, 42);
  ASSERT_EQ(slots.size(), 6u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // The round varies fastest: benchmarks 0 0 0 1 1 1 with rounds 0 1 2 0 1 2.
    EXPECT_EQ(slots[i].benchmark, i / 3);
    EXPECT_EQ(slots[i].round, static_cast<int>(i % 3));
  }
}

TEST(Summarize, MeanMedianAndSampleStandardDeviation) {
  // For 5, 1, 3 the squared deviations from 3 add up to 8; divided by n - 1 = 2 that is 4, so the
  // deviation is 2. Dividing by n would give about 1.63.
  const struct {
    const char* why;
    std::vector<double> values;
    double mean, median, stddev;
  } kCases[] = {
      {"odd count, unsorted", {5, 1, 3}, 3, 3, 2},
      {"even count: the middle two's mean", {4, 1, 3, 2}, 2.5, 2.5, 1.2909944487358056},
      {"equal values", {2, 2}, 2, 2, 0},
  };
  for (const auto& c : kCases) {
    const auto s = kluven_bench::Summarize(c.values);
    EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.why;
    EXPECT_DOUBLE_EQ(s.median, c.median) << c.why;
    EXPECT_DOUBLE_EQ(s.stddev, c.stddev) << c.why;
  }
}

TEST(TakeRoundsOptions, TakesOursAndLeavesTheRestInOrder) {
  std::vector<std::string> args = {"prog",
                                   "--benchmark_repetitions=4",
                                   "--benchmark_filter=Ln",
                                   "--seed=7",
                                   "--benchmark_out_format=console",
                                   "--benchmark_out=runs.json",
                                   "--benchmark_display_aggregates_only",
                                   "--benchmark_enable_random_interleaving=False",
                                   "--benchmark_min_time=0.2"};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not be resized or changed while argv is
  // in use.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  RoundsOptions options;
  ASSERT_EQ(kluven_bench::TakeRoundsOptions(&argc, argv.data(), options), std::nullopt);
  // Six of the nine arguments are taken; the program name, the filter and the minimum time stay.
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(argv[1], "--benchmark_filter=Ln");
  EXPECT_STREQ(argv[2], "--benchmark_min_time=0.2");
  // The terminating null has to move up with the arguments kept, so that argv[argc] is still null.
  EXPECT_EQ(argv[3], nullptr);
  EXPECT_EQ(options.rounds, 4);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_TRUE(options.seedGiven);
  EXPECT_EQ(options.out, "runs.json");
  EXPECT_EQ(options.outFormat, "console");
  // Given without a value, the flag counts as true; "False" above shows that a capital letter is
  // accepted.
  EXPECT_TRUE(options.displayAggregatesOnly);
  EXPECT_FALSE(options.fileAggregatesOnly);
  EXPECT_FALSE(options.interleave);
}

TEST(TakeRoundsOptions, NamesTheFlagWithABadValue) {
  // Each bad is a copy, which gives argv writable characters that live through the loop body.
  for (std::string bad : {"--benchmark_repetitions=0", "--benchmark_repetitions=3x", "--seed=-1",
                          "--benchmark_enable_random_interleaving=maybe", "--benchmark_out_format=csv",
                          "--benchmark_out="}) {
    char program[] = "prog";
    char* argv[] = {program, bad.data(), nullptr};
    int argc = 2;
    RoundsOptions options;
    const auto error = kluven_bench::TakeRoundsOptions(&argc, argv, options);
    ASSERT_TRUE(error.has_value()) << bad;
    // The message must quote the whole argument, flag and value, as it was given.
    EXPECT_NE(error->find(bad), std::string::npos) << *error;
  }
}

TEST(RunInRounds, ReportsEveryRoundAndTheAggregatesToBothReporters) {
  InitializeOnce();
  // The filter is global to the process; this one leaves the Filter/ benchmarks out of the run.
  benchmark::SetBenchmarkFilter("^Rounds/");
  RoundsOptions options;
  options.rounds = 5;
  options.seed = 1;
  options.displayAggregatesOnly = true;
  Capture display;
  Capture file;
  // The failing benchmark is counted among the three.
  EXPECT_EQ(kluven_bench::RunInRounds(options, display, &file), 3u);
  benchmark::SetBenchmarkFilter("");
  EXPECT_EQ(file.contexts, 1);
  EXPECT_EQ(file.finalized, 1);
  EXPECT_EQ(display.contexts, 1);

  for (const std::string name : {"Rounds/first", "Rounds/second"}) {
    const std::vector<BenchRun> rows = file.RowsOf(name);
    ASSERT_EQ(rows.size(), 5u + 4u) << name;
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
      const BenchRun& row = rows[static_cast<std::size_t>(round)];
      EXPECT_EQ(row.run_type, BenchRun::RT_Iteration);
      // Rows come in round order, although the samples of the benchmarks were taken interleaved.
      EXPECT_EQ(row.repetition_index, round);
      EXPECT_EQ(row.repetitions, 5);
      times.push_back(row.GetAdjustedRealTime());
    }
    std::sort(times.begin(), times.end());
    const std::vector<std::string> kinds = {"mean", "median", "stddev", "cv"};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const BenchRun& row = rows[5 + k];
      EXPECT_EQ(row.run_type, BenchRun::RT_Aggregate);
      EXPECT_EQ(row.aggregate_name, kinds[k]);
      EXPECT_EQ(row.benchmark_name(), name + "_" + kinds[k]);
    }
    // Row 5 is the mean and row 6 the median. Both sides are times per iteration, so rounds with
    // different iteration counts compare correctly.
    EXPECT_DOUBLE_EQ(rows[6].GetAdjustedRealTime(), times[2]) << "the median is the third of five rounds";
    EXPECT_EQ(rows[6].counters.at("items").value, 3);
    // Row 8 is the cv, a ratio and not a time, hence its own unit.
    EXPECT_EQ(rows[8].aggregate_unit, benchmark::kPercentage);

    const std::vector<BenchRun> shown = display.RowsOf(name);
    ASSERT_EQ(shown.size(), 4u) << "the display shows the aggregates only";
    // With no round rows in front, the median is at index 1 here, not 6.
    EXPECT_EQ(shown[1].aggregate_name, "median");
  }

  const std::vector<BenchRun> failing = file.RowsOf("Rounds/failing");
  ASSERT_EQ(failing.size(), 5u) << "rounds with errors have no aggregates";
  EXPECT_TRUE(failing[0].error_occurred);
}

}  // namespace
