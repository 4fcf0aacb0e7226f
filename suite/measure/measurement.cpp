#include "suite/measure/measurement.hpp"

#include "suite/base/random.hpp"
#include "suite/measure/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace kluven::suite {
namespace {

using TimePoint = SuiteClock::TimePoint;

double NanosecondsBetween(TimePoint start, TimePoint stop) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count());
}

double SecondsBetween(TimePoint start, TimePoint stop) { return NanosecondsBetween(start, stop) * 1e-9; }

// The clock's time for `runs` whole kernel runs.
double TimeRuns(Arithmetic& arithmetic, std::int64_t runs, std::int32_t iterations, SuiteClock& clock) {
  const TimePoint start = clock.Now();
  for (std::int64_t run = 0; run < runs; ++run) {
    arithmetic.RunPass(iterations);
  }
  return NanosecondsBetween(start, clock.Now());
}

// The most runs a sample may batch.
std::int64_t BatchCap(const MeasurementPlan& plan) { return std::max<std::int64_t>(1, kMaxBatchIterations / plan.iterations); }

// The median time of kCalibrationTrials trials of `runs`.
double MedianTrial(Arithmetic& arithmetic, std::int64_t runs, std::int32_t iterations, SuiteClock& clock) {
  std::vector<double> trials;
  for (int trial = 0; trial < kCalibrationTrials; ++trial) {
    trials.push_back(TimeRuns(arithmetic, runs, iterations, clock));
  }
  return Median(trials);
}

// A clock that has shown no time over this many runs is taken as stalled.
constexpr std::int64_t kStalledClockRuns = 1000;

// The batch for one arithmetic, grown as Google Benchmark grows its
// iteration count: tenfold while a trial is below a tenth of the minimum,
// else 1.4 times the count the last trial says the minimum needs. The
// batch found is then timed again (MedianTrial) and grown until the median
// trial reaches the minimum too.
ArithmeticSamples Calibrate(Arithmetic& arithmetic, const MeasurementPlan& plan, SuiteClock& clock, bool& stalled) {
  const double minimum = static_cast<double>(plan.minSample.count());
  const std::int64_t cap = BatchCap(plan);
  ArithmeticSamples samples;
  std::int64_t runs = 1;
  bool confirming = false;
  for (;;) {
    const double elapsed = confirming ? MedianTrial(arithmetic, runs, plan.iterations, clock)
                                      : TimeRuns(arithmetic, runs, plan.iterations, clock);
    stalled = elapsed <= 0 && runs >= kStalledClockRuns;
    if ((elapsed >= minimum && confirming) || runs >= cap || stalled) {
      samples.batch = runs;
      samples.calibratedPassNs = elapsed / static_cast<double>(runs);
      return samples;
    }
    if (elapsed >= minimum) {
      confirming = true;
      continue;
    }
    const double wanted = elapsed <= minimum / 10 ? static_cast<double>(runs) * 10
                                                  : std::ceil(static_cast<double>(runs) * 1.4 * minimum / elapsed);
    runs = std::min(cap, std::max(runs + 1, static_cast<std::int64_t>(std::min(wanted, 1e18))));
  }
}

// A processor shared with another process is taken from the suite a
// scheduler tick (4 ms at 250 Hz) at a time, so a sample a tick or two
// long loses none of it or most of it, while one of many ticks loses close
// to its share: the ratio of a 40 ms sample to a 5 ms one would then
// follow the ticks as much as the arithmetics. Lengthened to the longest,
// every arithmetic's samples are exposed alike.
void EqualizeSamples(std::vector<ArithmeticSamples>& arithmetics, const MeasurementPlan& plan) {
  const double cap = static_cast<double>(BatchCap(plan));
  double longest = 0;
  for (const ArithmeticSamples& samples : arithmetics) {
    longest = std::max(longest, samples.calibratedPassNs * static_cast<double>(samples.batch));
  }
  for (ArithmeticSamples& samples : arithmetics) {
    if (samples.calibratedPassNs > 0) {
      const double wanted = std::min(std::ceil(longest / samples.calibratedPassNs), cap);
      samples.batch = std::max(samples.batch, static_cast<std::int64_t>(wanted));
    }
  }
}

// The rounds the plan asks for, as far as the calibration can tell.
int PlannedRounds(const MeasurementPlan& plan, double roundNs) {
  if (roundNs <= 0 || plan.minSeconds <= 0) {
    return plan.minRounds;
  }
  const double byTime = std::ceil(plan.minSeconds * 1e9 / roundNs);
  return static_cast<int>(std::clamp(byTime, static_cast<double>(plan.minRounds), static_cast<double>(plan.maxRounds)));
}

// The sample's CPU time per pass, and whether it shared its processor.
void RecordUsage(const ThreadUsage& before, const ThreadUsage& after, double wallNs, ArithmeticSamples& samples) {
  const auto cpuNs = static_cast<double>(after.cpuNs - before.cpuNs);
  samples.cpuPassNs.push_back(cpuNs / static_cast<double>(samples.batch));
  const bool switched = after.involuntarySwitches > before.involuntarySwitches;
  if (switched || wallNs - cpuNs > kContendedShare * wallNs) {
    ++samples.contended;
  }
}

// A processor just moved to has none of the kernel's code or data in its
// own caches, and the first sample would pay for fetching them: one
// untimed iteration of each arithmetic fetches them first. (Each round's
// samples follow, so every arithmetic's last pass is still a whole run.)
void MoveAndWarm(ProcessorPlacement& placement, int processor, const std::vector<Arithmetic*>& arithmetics) {
  placement.MoveTo(processor);
  for (Arithmetic* arithmetic : arithmetics) {
    arithmetic->RunPass(1);
  }
}

}  // namespace

Measurement Measure(const std::vector<Arithmetic*>& arithmetics, const MeasurementPlan& plan, SuiteClock& hostClock,
                    HardwareCounters* counters, Progress& progress, ProcessorPlacement* placement,
                    ThreadUsageClock* usage) {
  ForwardClock clock(hostClock);
  Measurement measurement;
  const std::string count = std::to_string(arithmetics.size());
  for (std::size_t a = 0; a < arithmetics.size(); ++a) {
    const std::string activity = "estimating " + arithmetics[a]->Name() + " (" + std::to_string(a + 1) + " of " + count + ")";
    progress.Update(activity, std::nullopt, clock.Now());
    for (int pass = 0; pass < plan.warmupPasses; ++pass) {
      arithmetics[a]->RunPass(plan.iterations);
      progress.Update(activity, std::nullopt, clock.Now());
    }
    bool stalled = false;
    measurement.arithmetics.push_back(Calibrate(*arithmetics[a], plan, clock, stalled));
    measurement.clockStalled = measurement.clockStalled || stalled;
  }
  if (plan.equalSamples) {
    EqualizeSamples(measurement.arithmetics, plan);
  }

  double roundNs = 0;  // one round as calibrated
  double afterNs = 0;  // what follows the rounds
  for (const ArithmeticSamples& samples : measurement.arithmetics) {
    roundNs += samples.calibratedPassNs * static_cast<double>(samples.batch);
    afterNs += samples.calibratedPassNs * plan.passesAfter;
  }
  int planned = PlannedRounds(plan, roundNs);
  std::vector<CounterReading> counted(arithmetics.size());
  std::vector<std::size_t> order(arithmetics.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  SuiteRandom random(plan.seed);
  const std::vector<int> processors = placement != nullptr ? placement->Allowed() : std::vector<int>{};
  const bool spread = processors.size() > 1;
  const TimePoint begin = clock.Now();
  for (int round = 1;; ++round) {
    if (spread) {
      MoveAndWarm(*placement, processors[static_cast<std::size_t>(round - 1) % processors.size()], arithmetics);
    }
    random.Shuffle(order);
    for (const std::size_t a : order) {
      ArithmeticSamples& samples = measurement.arithmetics[a];
      if (counters != nullptr) {
        counters->Start();
      }
      const ThreadUsage before = usage != nullptr ? usage->Now() : ThreadUsage{};
      const double elapsed = TimeRuns(*arithmetics[a], samples.batch, plan.iterations, clock);
      if (usage != nullptr) {
        RecordUsage(before, usage->Now(), elapsed, samples);
      }
      if (counters != nullptr) {
        const CounterReading reading = counters->Stop();
        counted[a].cycles += reading.cycles;
        counted[a].instructions += reading.instructions;
      }
      samples.passNs.push_back(elapsed / static_cast<double>(samples.batch));
      if (progress.Enabled()) {
        const TimePoint now = clock.Now();
        const double secondsPerRound = SecondsBetween(begin, now) / round;
        progress.Update("round " + std::to_string(round) + " of " + std::to_string(planned),
                        secondsPerRound * (planned - round) + afterNs * 1e-9, now);
      }
    }
    const double seconds = SecondsBetween(begin, clock.Now());
    measurement.clockStalled = measurement.clockStalled || (round >= kStalledClockRounds && seconds <= 0);
    if (round >= plan.maxRounds || (round >= plan.minRounds && seconds >= plan.minSeconds) ||
        measurement.clockStalled) {
      measurement.rounds = round;
      break;
    }
    planned = std::max(planned, round + 1);
  }
  if (counters != nullptr) {
    for (std::size_t a = 0; a < arithmetics.size(); ++a) {
      const double passes = static_cast<double>(measurement.rounds) * static_cast<double>(measurement.arithmetics[a].batch);
      measurement.arithmetics[a].countersPerPass = CounterReading{counted[a].cycles / passes, counted[a].instructions / passes};
    }
  }
  if (spread) {
    placement->Restore();
    measurement.processors = static_cast<int>(processors.size());
  }
  measurement.clockStepsBack = clock.StepsBack();
  return measurement;
}

}  // namespace kluven::suite
