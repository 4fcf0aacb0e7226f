/*
 * Carries out a timed run and leaves one finished report, whichever way the figures were obtained.
 * A single process without --against is measured here directly; otherwise child processes are run
 * and their reports pooled, and warnings are decided from the pooled figures. Both ways then take
 * the time unit and, if there is something to compare with, the comparison and its warnings. The
 * seed is settled once at the start and used by the run, the report and the comparison.
 */
#include "suite/measure/timed_run.hpp"

#include "suite/base/clock.hpp"
#include "suite/base/progress.hpp"
#include "suite/measure/compare.hpp"
#include "suite/measure/run_suite.hpp"
#include "suite/measure/saved_report.hpp"
#include "suite/measure/thread_usage.hpp"
#include "suite/measure/warnings.hpp"

#include <random>

namespace kluven::suite {
namespace {

#if defined(KLUVEN_SUITE_HAS_JSON)
constexpr bool kCanReadChildren = true;
#else
constexpr bool kCanReadChildren = false;
#endif

std::uint64_t SeedOf(const TimingPlan& timing) {
  if (timing.seed) {
    return *timing.seed;
  }
  // random_device yields 32-bit values on the usual platforms, so two draws fill the upper and
  // lower halves.
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The pooled report with this run's own settings.
void TakeSettings(const TimingPlan& timing, std::uint64_t seed, SuiteReport& report) {
  report.seed = seed;
  report.plan = timing;
}

// `other` is filled only when the run is against another program; otherwise `others` stays empty
// and its pooling is skipped. The first step to fail ends the chain.
bool RunChildren(const TimingPlan& options, ChildRunner& runner, const std::string& self, std::uint64_t seed,
                 Progress& progress, SuiteReport& report, SuiteReport& other, std::string& problem) {
  std::vector<SuiteReport> own;
  std::vector<SuiteReport> others;
  const int count = ProcessCount(options);
  const auto tell = [&progress](int started, int total) {
    progress.Update("process " + std::to_string(started + 1) + " of " + std::to_string(total), std::nullopt,
                    Progress::Clock::now());
  };
  const bool ran = options.against.empty()
                       ? RunProcesses(runner, self, options, seed, count, own, problem, tell)
                       : RunAgainst(runner, self, options.against, options, seed, count, own, others, problem, tell);
  return ran && PoolProcesses(own, report, problem) && (others.empty() || PoolProcesses(others, other, problem));
}

// CompareReports is given the report's seed, so that must be set before this is called. The new
// warnings go after those the report already holds.
void Compare(const TimingPlan& timing, const OutputPlan& output, const SuiteReport& baseline, bool headToHead,
             SuiteReport& report) {
  report.baseline = headToHead ? timing.against : output.baseline;
  report.baselineBuild = BuildText(baseline);
  report.headToHead = headToHead;
  report.comparisons = CompareReports(baseline, report, headToHead, output.noiseThreshold, report.seed);
  const std::vector<Warning> more = ComparisonWarnings(baseline, report, headToHead);
  report.warnings.insert(report.warnings.end(), more.begin(), more.end());
}

}  // namespace

// An explicit count wins, even with --against, where it means pairs.
int ProcessCount(const TimingPlan& options) {
  if (options.processes) {
    return *options.processes;
  }
  if (!options.against.empty()) {
    return kDefaultAgainstPairs;
  }
  return kCanReadChildren ? kDefaultProcesses : 1;
}

std::string ProcessesProblem(const TimingPlan& options) {
  const char* const why = ": this build cannot read its children's reports (it was built without nlohmann-json)";
  if (kCanReadChildren) {
    return "";
  }
  if (!options.against.empty()) {
    // --against is named first, because it needs children even when only one pair is asked for.
    return std::string("--against") + why;
  }
  return ProcessCount(options) > 1 ? std::string("--processes") + why : "";
}

bool RunTimed(const TimingPlan& options, const OutputPlan& output, bool progressWanted, ChildRunner& runner,
              const std::string& self, const SuiteReport* baseline, SuiteReport& report, std::string& problem) {
  const std::uint64_t seed = SeedOf(options);
  SuiteReport other;
  if (ProcessCount(options) == 1 && options.against.empty()) {
    // A copy carries the drawn seed, as the caller's options are const and may have none.
    TimingPlan seeded = options;
    seeded.seed = seed;
    SteadyClock clock;
    HostThreadUsage usage;
    report = RunSuite(seeded, progressWanted, clock, &usage);
  } else {
    Progress progress(progressWanted, Progress::Clock::now(), ProgressDelay());
    if (!RunChildren(options, runner, self, seed, progress, report, other, problem)) {
      return false;
    }
    progress.Clear();
    TakeSettings(options, seed, report);
    if (options.trajectories) {
      AddErrorTrajectories(options, report);
    }
    // Needs the pooled statistics, and has to precede Compare, since this assignment would discard
    // the warnings appended there.
    report.warnings = DecideWarnings(report);
  }
  report.timeUnit = output.timeUnit;
  // A saved baseline takes precedence over the other program's report.
  if (baseline != nullptr) {
    Compare(options, output, *baseline, false, report);
  } else if (!options.against.empty()) {
    Compare(options, output, other, true, report);
  }
  return true;
}

}  // namespace kluven::suite
