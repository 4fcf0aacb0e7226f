// The suite's results: each arithmetic's figures, the run's settings and
// host, the warnings and the comparison with a saved run.
#pragma once

#include "suite/arithmetics/arithmetic.hpp"
#include "suite/base/run_plans.hpp"
#include "suite/base/time_unit.hpp"
#include "suite/measure/host_info.hpp"
#include "suite/measure/statistics.hpp"
#include "suite/measure/warning.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

struct ArithmeticResult {
  std::string name;
  std::string pluginPath;  // the shared library it came from through the plugin interface; empty: built in
  int precisionBits = 0;
  Accuracy accuracy;
  std::int64_t batch = 1;            // kernel runs per sample
  std::vector<double> samplesNs;     // per round, a sample's time per pass
  std::vector<double> cpuSamplesNs;  // per round, a sample's CPU time per pass; empty when not read
  std::int64_t contended = 0;        // samples that shared their processor (measurement.hpp)
  double sampleMinNs = 0;            // the realised sample lengths: the shortest
  double sampleMedianNs = 0;         // and the median
  double trend = 0;                  // the last third's median over the first third's, minus 1 (ThirdsTrend)
  SampleStatistics time;             // of the samples, nanoseconds per pass
  double nanosecondsPerIteration = 0;  // the median pass over the iterations
  std::optional<RatioEstimate> ratioToDouble;  // paired over the rounds; when double ran
  std::optional<double> cyclesPerIteration;    // when the host has the counters
  std::optional<double> instructionsPerIteration;
  std::vector<double> errorTrajectory;  // the largest |A - (i + 1)| per plot column; when plotting
};

// One arithmetic against a saved run: the change of the median pass with
// its 95 % interval (a seeded bootstrap of both runs' samples), as
// fractions, and the verdict.
enum class Verdict { Faster, Slower, NoSignificantChange };
struct Comparison {
  std::string name;
  double baselineMedianNs = 0;  // the geometric mean of the processes' medians
  double medianNs = 0;
  double change = 0;  // median over the baseline's, minus 1
  Interval changeInterval;
  double noiseThreshold = 0;  // the interval must lie wholly beyond this, either way, for a verdict
  int baselineProcesses = 1;
  int processes = 1;
  std::string intervalFrom;  // what the interval was built from, in words
  Verdict verdict = Verdict::NoSignificantChange;
};

struct SuiteReport {
  std::string version;
  HostInfo host;
  TimingPlan plan;  // as asked for
  int rounds = 0;  // as run
  int processors = 1;  // the rounds were spread over this many
  double minSampleNs = 0;
  bool equalSamples = false;  // every sample lengthened to the longest arithmetic's
  double clockResolutionNs = 0;
  std::int64_t clockStepsBack = 0;
  bool clockStalled = false;  // the rounds stopped because no time passed
  std::uint64_t seed = 0;  // the plan's, or the one drawn
  std::string countersUnavailable;  // why there are no counter figures; empty when there are
  TimeUnit timeUnit = TimeUnit::Microseconds;  // of the times its formats print
  std::vector<ArithmeticResult> results;
  std::vector<Warning> warnings;
  std::vector<int> processRounds;  // the rounds of each process, in the samples' order; empty: one process
  std::string baseline;  // the saved report or the program compared with; empty when none
  std::string baselineBuild;  // the baseline's version and build, in words
  bool headToHead = false;    // the baseline ran as alternating processes beside this build (--against)
  std::vector<Comparison> comparisons;
};

// The rows that came through the plugin interface, each as its name,
// `separator` and its library's path, joined by "; "; empty when none did.
inline std::string PluginList(const SuiteReport& report, const std::string& separator) {
  std::string list;
  for (const ArithmeticResult& result : report.results) {
    if (!result.pluginPath.empty()) {
      list += (list.empty() ? "" : "; ") + result.name + separator + result.pluginPath;
    }
  }
  return list;
}

// The plot draws a trajectory of at most kPlotColumns columns, one a pixel.
inline constexpr std::size_t kPlotColumns = 640;

// The schema_version of the JSON report, which --compare reads back.
inline constexpr int kSchemaVersion = 2;

}  // namespace kluven::suite
