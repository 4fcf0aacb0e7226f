// The measurement on a clock the test moves: each fake arithmetic's pass
// moves it by a fixed cost, so batches, samples, rounds and the time budget
// come out exactly, on any machine at any load.
#include "suite/measure/measurement.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kluven::suite {
namespace {

using namespace std::chrono_literals;

// Now() gives what the passes have moved it to; from the `backAt`-th pass
// on, `back` earlier.
class FakeClock final : public SuiteClock {
 public:
  TimePoint Now() override { return now_ - (backAt_ > 0 && passes_ >= backAt_ ? back_ : 0ns); }
  void Advance(std::chrono::nanoseconds step) {
    now_ += step;
    ++passes_;
  }
  void StepBackAt(int pass, std::chrono::nanoseconds back) {
    backAt_ = pass;
    back_ = back;
  }

 private:
  TimePoint now_{};
  int passes_ = 0;
  int backAt_ = 0;
  std::chrono::nanoseconds back_{0};
};

// A pass costs `cost` on the clock; every pass is written in `log`.
class FakeArithmetic final : public Arithmetic {
 public:
  FakeArithmetic(std::string name, std::chrono::nanoseconds cost, FakeClock& clock, std::string& log)
      : name_(std::move(name)), cost_(cost), clock_(clock), log_(log) {}
  std::string Name() const override { return name_; }
  int PrecisionBits() const override { return 1; }
  void RunPass(std::int32_t) override {
    clock_.Advance(cost_);
    log_ += name_;
  }
  Accuracy LastAccuracy(std::int32_t) const override { return {}; }
  std::vector<double> ErrorTrajectory(std::int32_t, std::size_t) const override { return {}; }

 private:
  std::string name_;
  std::chrono::nanoseconds cost_;
  FakeClock& clock_;
  std::string& log_;
};

struct Bench {
  FakeClock clock;
  std::string log;
  FakeArithmetic a{"a", 100ns, clock, log};
  FakeArithmetic b{"b", 250ns, clock, log};
  FakeArithmetic c{"c", 2000ns, clock, log};
  Progress progress{false, {}, 1s};

  Measurement Run(const MeasurementPlan& plan) { return Measure({&a, &b, &c}, plan, clock, nullptr, progress); }
};

MeasurementPlan Plan() {
  MeasurementPlan plan;
  plan.iterations = 10;
  plan.warmupPasses = 1;
  plan.minRounds = 5;
  plan.maxRounds = 1000;
  plan.minSample = 1000ns;
  plan.seed = 42;
  return plan;
}

TEST(Measure, BatchesEachArithmeticToTheMinimumSampleAndTimesEveryPass) {
  Bench bench;
  const Measurement m = bench.Run(Plan());
  const struct {
    std::int64_t batch;
    double passNs;
    const char* why;
  } expected[] = {
      {10, 100, "100 ns: a tenth of the minimum, so ten times the runs"},
      {6, 250, "250 ns: 1.4 times the runs the minimum needs, rounded up"},
      {1, 2000, "already above the minimum: one run a sample"},
  };
  ASSERT_EQ(m.arithmetics.size(), 3U);
  EXPECT_EQ(m.rounds, 5);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.arithmetics[i].batch, expected[i].batch) << expected[i].why;
    EXPECT_EQ(m.arithmetics[i].calibratedPassNs, expected[i].passNs) << expected[i].why;
    EXPECT_EQ(m.arithmetics[i].passNs, std::vector<double>(5, expected[i].passNs)) << expected[i].why;
  }
  EXPECT_EQ(m.clockStepsBack, 0);
}

TEST(Measure, EqualSamplesLengthenEveryBatchToTheLongestSample) {
  Bench bench;
  MeasurementPlan plan = Plan();
  plan.minSample = 3000ns;  // c needs three runs, so the longest sample is 6000 ns, not c's 2000 ns pass
  plan.equalSamples = true;
  const Measurement m = bench.Run(plan);
  const std::int64_t batches[] = {60, 24, 3};
  ASSERT_EQ(m.arithmetics.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.arithmetics[i].batch, batches[i]) << i;
    EXPECT_EQ(m.arithmetics[i].calibratedPassNs * static_cast<double>(m.arithmetics[i].batch), 6000) << i;
  }
}

// The log of the rounds alone, one word per round: the arithmetics in the
// order they ran, each once.
std::vector<std::string> Rounds(const std::string& log, int rounds) {
  // Warm-up, calibration and its three confirming trials: a: 1 + 1 + 10 +
  // 30, b: 1 + 1 + 6 + 18, c: 1 + 1 + 3.
  std::string rest = log.substr(42 + 26 + 5);
  std::vector<std::string> words;
  const std::size_t runsPerRound = 10 + 6 + 1;
  for (int r = 0; r < rounds; ++r) {
    std::string word;
    for (std::size_t i = 0; i < runsPerRound; ++i) {
      const char name = rest[static_cast<std::size_t>(r) * runsPerRound + i];
      if (word.empty() || word.back() != name) {
        word += name;
      }
    }
    words.push_back(word);
  }
  EXPECT_EQ(rest.size(), runsPerRound * static_cast<std::size_t>(rounds));
  return words;
}

TEST(Measure, EachRoundTimesEveryArithmeticOnceInASeededRandomOrder) {
  Bench first;
  first.Run(Plan());
  const std::vector<std::string> rounds = Rounds(first.log, 5);
  for (const std::string& word : rounds) {
    EXPECT_EQ(word.size(), 3U) << word << ": each arithmetic once, its batch in one piece";
    EXPECT_NE(word.find('a'), std::string::npos);
    EXPECT_NE(word.find('b'), std::string::npos);
    EXPECT_NE(word.find('c'), std::string::npos);
  }
  bool reordered = false;
  for (const std::string& word : rounds) {
    reordered = reordered || word != rounds.front();
  }
  EXPECT_TRUE(reordered) << "a fresh order each round";

  Bench again;
  again.Run(Plan());
  EXPECT_EQ(again.log, first.log) << "the same seed, the same orders";
  Bench other;
  MeasurementPlan plan = Plan();
  plan.seed = 43;
  other.Run(plan);
  EXPECT_NE(Rounds(other.log, 5), rounds) << "another seed, other orders";
}

TEST(Measure, RoundsGoOnUntilBothTheCountAndTheTimeAreReached) {
  // A round lasts 10 x 100 + 6 x 250 + 2000 = 4500 ns.
  const struct {
    int minRounds;
    double minSeconds;
    int maxRounds;
    int rounds;
    const char* why;
  } cases[] = {
      {5, 0, 1000, 5, "no time asked: the count"},
      {2, 45e-6, 1000, 10, "45 us: ten rounds"},
      {12, 45e-6, 1000, 12, "the count beyond the time"},
      {2, 1.0, 30, 30, "a time too long for the most rounds allowed"},
  };
  for (const auto& c : cases) {
    MeasurementPlan plan = Plan();
    plan.minRounds = c.minRounds;
    plan.minSeconds = c.minSeconds;
    plan.maxRounds = c.maxRounds;
    Bench bench;
    EXPECT_EQ(bench.Run(plan).rounds, c.rounds) << c.why;
  }
}

TEST(Measure, AClockThatStepsBackCountsAsNoTimePassed) {
  Bench bench;
  // The warm-up and the calibration take 42 + 26 + 5 passes; the clock
  // goes 1 ms back in the first round's first sample, after its start.
  bench.clock.StepBackAt(74, 1ms);
  const Measurement m = bench.Run(Plan());
  EXPECT_EQ(m.clockStepsBack, 1) << "one step back, however many readings it takes to catch up";
  std::size_t zeros = 0;
  for (const ArithmeticSamples& samples : m.arithmetics) {
    for (const double t : samples.passNs) {
      EXPECT_GE(t, 0) << "never a negative time";
      zeros += t == 0 ? 1 : 0;
    }
  }
  EXPECT_GE(zeros, 1U) << "the sample across the step is no time";
}

// One pass of `a` that lasts `extra` longer than its cost, as if the
// thread had been interrupted in it.
class InterruptedArithmetic final : public Arithmetic {
 public:
  InterruptedArithmetic(FakeClock& clock, int slowPass, std::chrono::nanoseconds extra)
      : clock_(clock), slowPass_(slowPass), extra_(extra) {}
  std::string Name() const override { return "a"; }
  int PrecisionBits() const override { return 1; }
  void RunPass(std::int32_t) override { clock_.Advance(++passes_ == slowPass_ ? 100ns + extra_ : 100ns); }
  Accuracy LastAccuracy(std::int32_t) const override { return {}; }
  std::vector<double> ErrorTrajectory(std::int32_t, std::size_t) const override { return {}; }

 private:
  FakeClock& clock_;
  int slowPass_;
  std::chrono::nanoseconds extra_;
  int passes_ = 0;
};

TEST(Measure, OneInterruptedCalibrationTrialDoesNotShortenTheSamples) {
  // The second pass (the first trial of one run) takes 1 us longer, which
  // alone would make one run a sample; the median of the trials does not
  // believe it. Without the trials the batch would be 1, 100 ns a sample.
  FakeClock clock;
  InterruptedArithmetic a(clock, 2, 1000ns);
  Progress progress{false, {}, 1s};
  const Measurement m = Measure({&a}, Plan(), clock, nullptr, progress);
  ASSERT_EQ(m.arithmetics.size(), 1U);
  EXPECT_GE(static_cast<double>(m.arithmetics[0].batch) * 100, 1000) << "every sample at least the minimum";
  EXPECT_EQ(m.arithmetics[0].calibratedPassNs, 100);
}

// The thread's CPU time follows the fake clock, but in the samples listed
// it runs only half the wall time, or is switched out.
class FakeThreadUsage final : public ThreadUsageClock {
 public:
  explicit FakeThreadUsage(FakeClock& clock) : clock_(clock) {}
  ThreadUsage Now() override {
    const std::int64_t wall = std::chrono::duration_cast<std::chrono::nanoseconds>(clock_.Now().time_since_epoch()).count();
    const bool closing = reads_++ % 2 == 1;
    if (closing && halved_ > 0) {
      --halved_;
      lost_ += (wall - last_) / 2;
    }
    if (closing && switchedOut_ > 0) {
      --switchedOut_;
      ++switches_;
    }
    last_ = wall;
    return {wall - lost_, switches_};
  }
  int halved_ = 0;
  int switchedOut_ = 0;

 private:
  FakeClock& clock_;
  std::int64_t lost_ = 0;
  std::int64_t switches_ = 0;
  std::int64_t last_ = 0;
  long reads_ = 0;
};

TEST(Measure, ASampleThatSharedItsProcessorIsCountedAndItsCpuTimeKept) {
  const struct {
    int halved, switchedOut;
    std::int64_t contended;
    const char* why;
  } cases[] = {
      {0, 0, 0, "CPU time equal to the wall time, no switch: none"},
      {2, 0, 2, "two samples with half the wall time on the processor"},
      {0, 3, 3, "three samples switched out"},
  };
  for (const auto& c : cases) {
    Bench bench;
    FakeThreadUsage usage(bench.clock);
    usage.halved_ = c.halved;
    usage.switchedOut_ = c.switchedOut;
    const Measurement m = Measure({&bench.a}, Plan(), bench.clock, nullptr, bench.progress, nullptr, &usage);
    ASSERT_EQ(m.arithmetics[0].cpuPassNs.size(), 5U) << c.why;
    EXPECT_EQ(m.arithmetics[0].contended, c.contended) << c.why;
    EXPECT_EQ(m.arithmetics[0].cpuPassNs[0], c.halved > 0 ? 50 : 100) << c.why;
    EXPECT_EQ(m.arithmetics[0].cpuPassNs[4], 100) << c.why;
  }
}

// A clock that never moves at all.
class StoppedClock final : public SuiteClock {
 public:
  TimePoint Now() override { return TimePoint{} + std::chrono::hours(1); }
};

class CountingArithmetic final : public Arithmetic {
 public:
  std::string Name() const override { return "a"; }
  int PrecisionBits() const override { return 1; }
  void RunPass(std::int32_t) override { ++passes; }
  Accuracy LastAccuracy(std::int32_t) const override { return {}; }
  std::vector<double> ErrorTrajectory(std::int32_t, std::size_t) const override { return {}; }
  long passes = 0;
};

TEST(Measure, AClockThatNeverMovesStopsTheRoundsAndIsReported) {
  StoppedClock clock;
  CountingArithmetic a;
  Progress progress{false, {}, 1s};
  MeasurementPlan plan = Plan();
  plan.minSeconds = 1;
  plan.maxRounds = 1000000;
  const Measurement m = Measure({&a}, plan, clock, nullptr, progress);
  EXPECT_TRUE(m.clockStalled);
  EXPECT_LE(m.rounds, kStalledClockRounds) << "not the million rounds asked for";
  EXPECT_LT(a.passes, 1000000) << "nor a calibration grown to the cap";

  // Calibrated on a clock that moves, then an hour back for good: no
  // reading passes the latest again.
  Bench bench;
  bench.clock.StepBackAt(74, 1h);
  const Measurement frozen = bench.Run(plan);
  EXPECT_TRUE(frozen.clockStalled);
  EXPECT_EQ(frozen.rounds, kStalledClockRounds);
  Bench moving;
  EXPECT_FALSE(moving.Run(Plan()).clockStalled);
}

// Writes each move into the bench's log, "@N", and the restore as "@*".
class FakePlacement final : public ProcessorPlacement {
 public:
  FakePlacement(std::vector<int> allowed, std::string& log) : allowed_(std::move(allowed)), log_(log) {}
  std::vector<int> Allowed() const override { return allowed_; }
  void MoveTo(int processor) override {
    log_.push_back('@');
    log_.append(std::to_string(processor));
  }
  void Restore() override { log_.append("@*"); }

 private:
  std::vector<int> allowed_;
  std::string& log_;
};

TEST(Measure, RoundsRunOnTheAllowedProcessorsInTurnEachAfterAWarmingIteration) {
  const struct {
    std::vector<int> allowed;
    const char* moves;
    int processors;
    const char* why;
  } cases[] = {
      {{2, 5, 9}, "@2@5@9@2@5@*", 3, "five rounds in turn on three processors, then back on all three"},
      {{4}, "", 1, "pinned to one: never moved"},
      {{}, "", 1, "no mask known: never moved"},
  };
  for (const auto& c : cases) {
    Bench bench;
    FakePlacement placement(c.allowed, bench.log);
    const Measurement m = Measure({&bench.a, &bench.b, &bench.c}, Plan(), bench.clock, nullptr, bench.progress, &placement);
    EXPECT_EQ(m.rounds, 5) << c.why;
    EXPECT_EQ(m.processors, c.processors) << c.why;
    std::string moves;
    for (std::size_t at = bench.log.find('@'); at != std::string::npos; at = bench.log.find('@', at + 1)) {
      const std::size_t end = bench.log.find_first_not_of("0123456789*", at + 1);
      moves += bench.log.substr(at, end - at);
      if (bench.log[at + 1] != '*') {
        EXPECT_EQ(bench.log.substr(end, 3), "abc") << c.why << ": each arithmetic once before the round's samples";
      }
    }
    EXPECT_EQ(moves, c.moves) << c.why;
  }
}

}  // namespace
}  // namespace kluven::suite
