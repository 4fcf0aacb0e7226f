// The coordinator over fake workers on a fake clock: a worker that stops
// holding a unit has it handed to another past its deadline (the first
// result wins, a late one is dropped and counted, a silent one named as
// lost); a stop request lets the running units finish within the grace time
// and hands out no more.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "verify/run/driver.hpp"

namespace {

using namespace kluven::verify;
using Clock = Transport::Clock;

constexpr int kSliceBits = 8;
constexpr double kNever = std::numeric_limits<double>::infinity();

// Workers that take a scripted number of seconds for each unit they are
// given (kNever: they stop), on a clock that moves only when Next waits.
class FakeWorkers : public Transport {
 public:
  // seconds[w][k]: worker w's time for its k-th unit; its last entry for the rest.
  explicit FakeWorkers(std::vector<std::vector<double>> seconds)
      : seconds_(std::move(seconds)), workers_(seconds_.size()) {}

  int Workers() const override { return static_cast<int>(workers_.size()); }

  std::optional<WorkerReport> Next(Clock::time_point until) override {
    for (std::size_t w = 0; w < workers_.size(); ++w) {
      if (!workers_[w].reportedReady) {
        workers_[w].reportedReady = true;
        return WorkerReport{static_cast<int>(w), false, {}, false};
      }
    }
    std::optional<std::size_t> first;
    for (std::size_t w = 0; w < workers_.size(); ++w) {
      if (workers_[w].unit && (!first || workers_[w].done < workers_[*first].done)) {
        first = w;
      }
    }
    if (!first || workers_[*first].done > until) {
      now = std::max(now, until);
      return std::nullopt;
    }
    Worker& worker = workers_[*first];
    now = worker.done;
    WorkerReport report{static_cast<int>(*first), true, {}, false};
    report.result.unit = *worker.unit;
    report.result.checked = std::uint64_t{1} << kSliceBits;
    report.result.nanoseconds = 1000 + *first;  // which worker it came from
    worker.unit.reset();
    return report;
  }

  void Assign(int w, const Unit& unit) override {
    Worker& worker = workers_[static_cast<std::size_t>(w)];
    const std::vector<double>& times = seconds_[static_cast<std::size_t>(w)];
    const double seconds = times[std::min(worker.given++, times.size() - 1)];
    worker.unit = unit;
    worker.done = seconds == kNever
                      ? Clock::time_point::max()
                      : now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    assigned.push_back(w);
  }

  void Release(int w) override { released.push_back(w); }

  Clock::time_point now{};
  std::vector<int> assigned;
  std::vector<int> released;

 private:
  struct Worker {
    bool reportedReady = false;
    std::optional<Unit> unit;
    Clock::time_point done{};
    std::size_t given = 0;
  };
  std::vector<std::vector<double>> seconds_;
  std::vector<Worker> workers_;
};

std::vector<Unit> FourUnits() {
  std::string error;
  return ParseUnits("ln:+:0:0-3", kSliceBits, error);
}

RunSettings Settings(FakeWorkers& workers) {
  RunSettings settings;
  settings.check.sliceBits = kSliceBits;
  settings.unitDeadlineSeconds = 10;
  settings.graceSeconds = 5;
  settings.now = [&workers] { return workers.now; };
  // A run that goes on for an hour of the fake clock is stuck: stopped, so
  // that the checks below fail rather than the test hang.
  settings.stopRequested = [&workers] { return workers.now > Clock::time_point{} + std::chrono::hours(1); };
  return settings;
}

struct DeadlineCase {
  const char* name;
  std::vector<std::vector<double>> seconds;
  std::uint64_t reassigned, duplicates;
  std::vector<int> lost;
};

TEST(Coordinator, HandsAUnitHeldPastItsDeadlineToAnotherWorker) {
  const DeadlineCase cases[] = {
      {"all in time", {{1}, {2}}, 0, 0, {}},
      {"a worker that stops", {{1, kNever}, {2}}, 1, 0, {0}},
      {"a worker late beyond its deadline", {{1, 14, 1}, {2}}, 1, 1, {}},
      {"a worker later than the grace after the end", {{1, 30, 1}, {2}}, 1, 0, {0}},
      {"every worker stopped", {{kNever}, {kNever}}, 2, 0, {0, 1}},
  };
  for (const DeadlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorkers workers(c.seconds);
    RunOutcome outcome;
    std::string error;
    ASSERT_TRUE(RunUnits(FourUnits(), Settings(workers), workers, outcome, error)) << error;
    EXPECT_EQ(outcome.reassigned, c.reassigned);
    EXPECT_EQ(outcome.duplicates, c.duplicates);
    EXPECT_EQ(outcome.lostWorkers, c.lost);
    const std::uint64_t left = c.lost.size() == c.seconds.size() ? 4 : 0;
    EXPECT_EQ(outcome.unitsLeft, left);
    EXPECT_EQ(outcome.results.size(), 4 - left) << "each unit once";
    EXPECT_FALSE(outcome.stoppedEarly);
  }
}

TEST(Coordinator, TheFirstResultOfAUnitWins) {
  // Worker 0's second unit, from 1 s, takes 14 s: worker 1 gets it at 11 s
  // and ends it at 13 s, before worker 0's comes in at 15 s.
  FakeWorkers workers({{1, 14, 1}, {2}});
  RunOutcome outcome;
  std::string error;
  ASSERT_TRUE(RunUnits(FourUnits(), Settings(workers), workers, outcome, error)) << error;
  ASSERT_EQ(outcome.results.size(), 4U);
  int from_worker_1 = 0;
  for (const UnitResult& r : outcome.results) {
    from_worker_1 += r.nanoseconds == 1001 ? 1 : 0;
  }
  EXPECT_EQ(from_worker_1, 3) << "its own two and the one taken over";
  EXPECT_EQ(outcome.duplicates, 1U);
}

struct StopCase {
  const char* name;
  std::vector<std::vector<double>> seconds;
  std::uint64_t recorded;
  std::vector<int> lost;
};

TEST(Coordinator, AStopLetsTheRunningUnitsFinishWithinTheGraceTime) {
  // Stopped at 3 s: what is running then may take the 5 s of grace.
  const StopCase cases[] = {
      {"running units end within the grace", {{2, 4}, {4}}, 3, {}},
      {"a running unit beyond the grace", {{2, 9}, {4}}, 2, {0}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorkers workers(c.seconds);
    RunSettings settings = Settings(workers);
    settings.unitDeadlineSeconds = 100;
    settings.stopRequested = [&workers] { return workers.now >= Clock::time_point{} + std::chrono::seconds(3); };
    RunOutcome outcome;
    std::string error;
    ASSERT_TRUE(RunUnits(FourUnits(), settings, workers, outcome, error)) << error;
    EXPECT_EQ(outcome.results.size(), c.recorded);
    EXPECT_EQ(outcome.unitsLeft, 4 - c.recorded);
    EXPECT_TRUE(outcome.stoppedEarly);
    EXPECT_EQ(outcome.lostWorkers, c.lost);
    EXPECT_EQ(workers.assigned.size(), 3U) << "no unit handed out after the stop";
  }
}

TEST(Coordinator, WithoutADeadlineGivenTheSlowestUnitSoFarSetsIt) {
  // Units of 256 arguments at 9 ns of cost each: a result of 1000 ns makes
  // the deadline the shortest, a minute; worker 0's second unit is taken
  // over then.
  FakeWorkers workers({{1, kNever}, {2}});
  RunSettings settings = Settings(workers);
  settings.unitDeadlineSeconds = 0;
  RunOutcome outcome;
  std::string error;
  ASSERT_TRUE(RunUnits(FourUnits(), settings, workers, outcome, error)) << error;
  EXPECT_EQ(outcome.reassigned, 1U);
  EXPECT_EQ(outcome.results.size(), 4U);
  EXPECT_GE(workers.now - Clock::time_point{}, std::chrono::seconds(60));
}

}  // namespace
