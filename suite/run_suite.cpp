/*
 * Runs the chosen arithmetics one after another, in the order of the options, and collects their
 * figures into one report. When progress is wanted, an untimed pass of each first estimates its
 * share of the run, and the shares still to come are handed to each measurement for the time left.
 * Ratios to double come last, since they need every median.
 */
#include "suite/run_suite.hpp"

#include "suite/pass_timer.hpp"
#include "suite/progress.hpp"

#include <chrono>
#include <ctime>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#ifndef KLUVEN_SUITE_VERSION
#define KLUVEN_SUITE_VERSION "unknown"
#endif

namespace kluven::suite {
namespace {

// Seconds that each arithmetic's share of the run will take, from one
// untimed pass of each.
std::vector<double> EstimateSeconds(const std::vector<std::unique_ptr<Arithmetic>>& arithmetics,
                                    const SuiteOptions& options) {
  std::vector<double> seconds;
  for (const auto& arithmetic : arithmetics) {
    const auto start = Progress::Clock::now();
    arithmetic->RunPass(options.iterations);
    const double pass = std::chrono::duration<double>(Progress::Clock::now() - start).count();
    // The error trajectory for a plot is counted as one more pass: 0.2 s a pass with 2 warm-up
    // passes, 10 passes and a plot makes 2.6 s.
    const int plotPasses = options.plot.empty() ? 0 : 1;
    seconds.push_back(pass * (options.warmup + options.passes + plotPasses));
  }
  return seconds;
}

ArithmeticResult Measure(Arithmetic& arithmetic, const SuiteOptions& options, Progress& progress,
                         double secondsAfter) {
  const PassPlan plan{options.iterations, options.warmup, options.passes};
  ArithmeticResult result;
  result.name = arithmetic.Name();
  result.precisionBits = arithmetic.PrecisionBits();
  result.time = Summarize(TimePasses(arithmetic, plan, progress, secondsAfter));
  // The iterations must not be 0; a median of 5000 ns over 2500 iterations gives 2.
  result.nanosecondsPerIteration = result.time.median / options.iterations;
  result.accuracy = arithmetic.LastAccuracy(options.iterations);
  if (!options.plot.empty()) {
    result.errorTrajectory = arithmetic.ErrorTrajectory(options.iterations, kPlotColumns);
  }
  return result;
}

}  // namespace

SuiteReport RunSuite(const SuiteOptions& options, bool progressWanted) {
  std::vector<std::unique_ptr<Arithmetic>> arithmetics;
  for (const std::string& name : options.arithmetics) {
    std::string unused;  // the names were checked with the options
    arithmetics.push_back(MakeArithmetic(name, unused));
  }
  // Taken before the estimate, so that its untimed passes count as time already run.
  const Progress::Clock::time_point start = Progress::Clock::now();
  std::vector<double> seconds(arithmetics.size(), 0.0);
  if (progressWanted) {
    seconds = EstimateSeconds(arithmetics, options);
  }
  Progress progress(progressWanted, start, ProgressDelay());

  SuiteReport report;
  report.version = KLUVEN_SUITE_VERSION;
  report.host = DescribeHost(std::time(nullptr));
  report.iterations = options.iterations;
  report.passes = options.passes;
  report.warmup = options.warmup;
  for (std::size_t i = 0; i < arithmetics.size(); ++i) {
    // Starts one past the current arithmetic: with shares of 1, 2 and 4 s the first gets 6, and
    // the last, an empty range, gets 0.
    const auto later = seconds.begin() + static_cast<std::ptrdiff_t>(i) + 1;
    const double secondsAfter = std::accumulate(later, seconds.end(), 0.0);
    report.results.push_back(Measure(*arithmetics[i], options, progress, secondsAfter));
  }
  progress.Clear();

  // Without "double" in the list no ratio is set. The inner loop also reaches the reference
  // itself, but changes only its ratio, so the median divided by stays as it was.
  for (const ArithmeticResult& reference : report.results) {
    if (reference.name == "double") {
      for (ArithmeticResult& result : report.results) {
        result.ratioToDouble = result.time.median / reference.time.median;
      }
    }
  }
  return report;
}

}  // namespace kluven::suite
