/*
 * Carries out one measurement in the calling process, from a TimingPlan to a finished SuiteReport.
 * RunSuite creates the arithmetics, settles the seed and the shortest sample, leaves the timing to
 * Measure and turns each arithmetic's samples into a result with ResultOf. Ratios, trajectories
 * and warnings follow in that order, each working on what the report holds by then. Results and
 * arithmetics are matched by index, so both keep the order of the plan. AddErrorTrajectories does
 * the plot step alone, on a report that already has its results.
 */
#include "suite/measure/run_suite.hpp"

#include "suite/base/progress.hpp"
#include "suite/measure/counters.hpp"
#include "suite/measure/measurement.hpp"
#include "suite/measure/saved_report.hpp"
#include "suite/measure/warnings.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifndef KLUVEN_SUITE_VERSION
#define KLUVEN_SUITE_VERSION "unknown"
#endif

namespace kluven::suite {
namespace {

// A plot runs the chain once more, one iteration at a time, with the error
// of every step: about this many passes' time, for the progress line.
constexpr double kPlotPasses = 2;

// A sample shorter than a few milliseconds is as long or as short as the
// interruptions that happen to fall in it: a scheduler tick every 4 ms at
// 250 Hz, the hypervisor's own, a neighbour's burst. On an idle virtual
// machine the slowest tenth of single passes of double (0.2 ms each) took
// 4 to 12 % longer than their median, of 5 ms batches 1.5 to 2 %.
constexpr std::chrono::nanoseconds kLeastDefaultSample = std::chrono::milliseconds(5);

// 1000 times the clock's resolution (a microsecond when it cannot be seen),
// and never less than kLeastDefaultSample.
std::chrono::nanoseconds MinimumSample(const TimingPlan& plan, std::chrono::nanoseconds resolution) {
  // A minimum given by the user wins outright, even below kLeastDefaultSample: 0.002 s becomes
  // 2,000,000 ns.
  if (plan.minSampleSeconds) {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(*plan.minSampleSeconds * 1e9));
  }
  // The clock decides only when its resolution is coarser than 5 microseconds: 20 microseconds ask
  // for 20 ms, while 1 ns asks for 1 microsecond and the 5 ms floor applies.
  const std::chrono::nanoseconds byClock = 1000 * (resolution.count() > 0 ? resolution : std::chrono::nanoseconds(1000));
  return std::max(byClock, kLeastDefaultSample);
}

std::uint64_t DrawnSeed() {
  std::random_device device;
  // One draw has 32 bits, so two are joined to fill all 64.
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

ArithmeticResult ResultOf(Arithmetic& arithmetic, const ArithmeticSamples& samples, std::int32_t iterations) {
  ArithmeticResult result;
  result.name = arithmetic.Name();
  result.pluginPath = arithmetic.PluginPath();
  result.precisionBits = arithmetic.PrecisionBits();
  result.accuracy = arithmetic.LastAccuracy(iterations);
  result.batch = samples.batch;
  result.samplesNs = samples.passNs;
  result.cpuSamplesNs = samples.cpuPassNs;
  result.contended = samples.contended;
  result.time = Summarize(samples.passNs);
  const auto batch = static_cast<double>(samples.batch);
  // The summary is per pass, while these two are the length of a whole timed sample: a median pass
  // of 0.2 ms in batches of 25 is a sample of 5 ms.
  result.sampleMinNs = result.time.minimum * batch;
  result.sampleMedianNs = result.time.median * batch;
  result.trend = ThirdsTrend(samples.passNs);
  result.nanosecondsPerIteration = result.time.median / iterations;
  if (samples.countersPerPass) {
    result.cyclesPerIteration = samples.countersPerPass->cycles / iterations;
    result.instructionsPerIteration = samples.countersPerPass->instructions / iterations;
  }
  return result;
}

// Needs one result per arithmetic, in the same order and with its time summary filled in, because
// the estimate of the time left is built from the medians.
void AddTrajectories(std::vector<std::unique_ptr<Arithmetic>>& arithmetics, SuiteReport& report, Progress& progress,
                     SuiteClock& clock) {
  double secondsLeft = 0;
  for (const ArithmeticResult& result : report.results) {
    // Medians are in nanoseconds, hence the 1e-9: a median pass of 3 ms adds 2 * 0.003 = 0.006 s.
    // The same term is taken off again after each plot.
    secondsLeft += kPlotPasses * result.time.median * 1e-9;
  }
  for (std::size_t i = 0; i < arithmetics.size(); ++i) {
    progress.Update("plotting " + arithmetics[i]->Name() + " (" + std::to_string(i + 1) + " of " +
                        std::to_string(arithmetics.size()) + ")",
                    secondsLeft, clock.Now());
    report.results[i].errorTrajectory = arithmetics[i]->ErrorTrajectory(report.plan.iterations, kPlotColumns);
    secondsLeft -= kPlotPasses * report.results[i].time.median * 1e-9;
  }
}

std::vector<std::unique_ptr<Arithmetic>> MakeArithmetics(const TimingPlan& timing) {
  std::vector<std::unique_ptr<Arithmetic>> arithmetics;
  for (const std::string& name : timing.arithmetics) {
    std::string unused;  // the names were checked with the options
    arithmetics.push_back(MakeArithmetic(name, unused));
  }
  return arithmetics;
}

}  // namespace

// The names come from `timing` but the iteration count from report.plan, so both must describe the
// same run. The progress line stays off.
void AddErrorTrajectories(const TimingPlan& timing, SuiteReport& report) {
  std::vector<std::unique_ptr<Arithmetic>> arithmetics = MakeArithmetics(timing);
  SteadyClock clock;
  Progress progress(false, clock.Now(), ProgressDelay());
  AddTrajectories(arithmetics, report, progress, clock);
}

SuiteReport RunSuite(const TimingPlan& timing, bool progressWanted, SuiteClock& clock, ThreadUsageClock* usage) {
  std::vector<std::unique_ptr<Arithmetic>> arithmetics = MakeArithmetics(timing);
  std::vector<Arithmetic*> measured;
  for (const std::unique_ptr<Arithmetic>& arithmetic : arithmetics) {
    // Borrowed pointers: `arithmetics` keeps ownership and must outlive Measure, and is used again
    // for the results and plots.
    measured.push_back(arithmetic.get());
  }
  Progress progress(progressWanted, clock.Now(), ProgressDelay());

  SuiteReport report;
  report.version = KLUVEN_SUITE_VERSION;
  report.host = DescribeHost(std::time(nullptr));
  report.plan = timing;
  // A drawn seed is stored in the report, and Measure gets that same value, so the report names
  // the seed the run really used.
  report.seed = timing.seed ? *timing.seed : DrawnSeed();
  const std::chrono::nanoseconds resolution = ClockResolution(clock);
  report.clockResolutionNs = static_cast<double>(resolution.count());
  const std::chrono::nanoseconds minSample = MinimumSample(timing, resolution);
  report.minSampleNs = static_cast<double>(minSample.count());
  const std::unique_ptr<HardwareCounters> counters = OpenHardwareCounters(report.countersUnavailable);

  MeasurementPlan plan;
  plan.iterations = timing.iterations;
  plan.warmupPasses = timing.warmupPasses;
  plan.minRounds = timing.leastRounds;
  // More least rounds than kMaxRounds raise the limit with them, so the maximum never falls below
  // the minimum.
  plan.maxRounds = std::max(timing.leastRounds, kMaxRounds);
  plan.minSeconds = timing.minTimeSeconds;
  plan.minSample = minSample;
  plan.equalSamples = !timing.minSampleSeconds;
  report.equalSamples = plan.equalSamples;
  plan.seed = report.seed;
  plan.passesAfter = timing.trajectories ? kPlotPasses : 0;
  // Constructed before Measure, because the constructor records the affinity mask that Restore
  // later returns to.
  HostPlacement placement;
  const Measurement measurement =
      Measure(measured, plan, clock, counters.get(), progress, timing.spread ? &placement : nullptr, usage);
  report.clockStalled = measurement.clockStalled;
  report.rounds = measurement.rounds;
  report.processors = measurement.processors;
  report.clockStepsBack = measurement.clockStepsBack;
  for (std::size_t i = 0; i < arithmetics.size(); ++i) {
    report.results.push_back(ResultOf(*arithmetics[i], measurement.arithmetics[i], timing.iterations));
  }
  // Has to wait until all results are in: the ratios need the samples of "double", wherever it
  // stands in the list.
  FinishResults(report);
  if (timing.trajectories) {
    AddTrajectories(arithmetics, report, progress, clock);
  }
  progress.Clear();
  report.warnings = DecideWarnings(report);
  return report;
}

}  // namespace kluven::suite
