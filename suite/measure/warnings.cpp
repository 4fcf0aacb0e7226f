#include "suite/measure/warnings.hpp"

#include "suite/base/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace kluven::suite {
namespace {

// Above this half-width, as a fraction of the figure, an interval is wide.
constexpr double kWideInterval = 0.02;
// A sample shorter than this many clock steps is too short to time.
constexpr double kClockStepsPerSample = 1000;

// The larger distance of the interval's ends from the figure, as a fraction of it.
double HalfWidth(double figure, const Interval& interval) {
  return std::max(figure - interval.low, interval.high - figure) / figure;
}

const char* const kMoreRounds = "more rounds (--passes, --min-time) on a quieter machine, the process pinned (taskset -c N)";

// What each arithmetic shows of one kind of noise, joined into one warning.
struct Findings {
  std::vector<std::string> medianIntervals;
  std::vector<std::string> ratioIntervals;
  std::vector<std::string> outliers;
  std::vector<std::string> shortSamples;
};

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

void Find(const SuiteReport& report, const ArithmeticResult& r, Findings& findings) {
  const SampleStatistics& t = r.time;
  if (t.count >= kFewestFor95 && t.median > 0 && HalfWidth(t.median, t.medianInterval) > kWideInterval) {
    findings.medianIntervals.push_back(r.name + " " + Printed("%.1f %%", 100 * HalfWidth(t.median, t.medianInterval)));
  }
  if (t.count >= kFewestFor95 && r.ratioToDouble && r.ratioToDouble->value > 0 &&
      HalfWidth(r.ratioToDouble->value, r.ratioToDouble->interval) > kWideInterval) {
    findings.ratioIntervals.push_back(r.name + " " +
                                      Printed("%.1f %%", 100 * HalfWidth(r.ratioToDouble->value, r.ratioToDouble->interval)));
  }
  if (t.outliers > 0) {
    findings.outliers.push_back(r.name + " " + std::to_string(t.outliers) + " of " + std::to_string(t.count));
  }
  const double sampleNs = t.median * static_cast<double>(r.batch);
  if (report.clockResolutionNs > 0 && sampleNs < kClockStepsPerSample * report.clockResolutionNs) {
    findings.shortSamples.push_back(r.name + " " + Printed("%.0f ns", sampleNs));
  }
}

void ArithmeticWarnings(const SuiteReport& report, std::vector<Warning>& warnings) {
  Findings f;
  for (const ArithmeticResult& r : report.results) {
    Find(report, r, f);
  }
  if (!f.medianIntervals.empty()) {
    warnings.push_back({WarningKind::WideInterval,
                        "the median pass's 95 % interval reaches beyond 2 % of the median: " + Joined(f.medianIntervals),
                        kMoreRounds});
  }
  if (!f.ratioIntervals.empty()) {
    warnings.push_back({WarningKind::WideInterval,
                        "the ratio to double's 95 % interval reaches beyond 2 % of the ratio: " + Joined(f.ratioIntervals),
                        kMoreRounds});
  }
  if (!f.outliers.empty()) {
    warnings.push_back({WarningKind::Outliers,
                        "samples beyond Tukey's fences (1.5 interquartile ranges outside the quartiles): " +
                            Joined(f.outliers),
                        "a quieter machine, the process pinned (taskset -c N), more warm-up passes (--warmup)"});
  }
  if (!f.shortSamples.empty()) {
    warnings.push_back({WarningKind::ShortSamples,
                        "samples under 1000 times the clock's " + Printed("%.0f", report.clockResolutionNs) +
                            " ns resolution: " + Joined(f.shortSamples),
                        "longer samples (--min-sample-time, or its default) or more iterations"});
  }
}

void HostWarnings(const HostInfo& host, int processorsUsed, std::vector<Warning>& warnings) {
  if (host.load1 && host.onlineProcessors > 0 && *host.load1 >= host.onlineProcessors) {
    warnings.push_back({WarningKind::LoadedMachine,
                        "load average " + Printed("%.2f", *host.load1) + ", at or above the " +
                            std::to_string(host.onlineProcessors) + " online processors",
                        "run when the machine is quieter; the ratios, paired per round, suffer least"});
  }
  if (host.governor && *host.governor != "performance") {
    warnings.push_back({WarningKind::FrequencyScaling,
                        "frequency governor '" + *host.governor + "', not 'performance'",
                        "set it for the run (cpupower frequency-set -g performance, as root)"});
  }
  if (processorsUsed > 1) {
    warnings.push_back({WarningKind::NotPinned,
                        "not pinned: the rounds ran on " + std::to_string(processorsUsed) + " processors in turn (" +
                            host.affinity + "), and the intervals include how much they differ",
                        "for one processor's figures, pin it: taskset -c N kluven_suite ..."});
  } else if (host.affinityCount > 1) {
    warnings.push_back({WarningKind::NotPinned,
                        "not pinned: the process may run on " + std::to_string(host.affinityCount) + " processors (" +
                            host.affinity + ")",
                        "pin it to one processor: taskset -c N kluven_suite ..."});
  }
}

}  // namespace

const char* KindName(WarningKind kind) {
  switch (kind) {
    case WarningKind::WideInterval: return "wide_interval";
    case WarningKind::Outliers: return "outliers";
    case WarningKind::ShortSamples: return "short_samples";
    case WarningKind::FewSamples: return "few_samples";
    case WarningKind::LoadedMachine: return "loaded_machine";
    case WarningKind::FrequencyScaling: return "frequency_scaling";
    case WarningKind::NotPinned: return "not_pinned";
    case WarningKind::ClockBackwards: return "clock_backwards";
  }
  return "unknown";
}

std::string WarningLines(const std::vector<Warning>& warnings) {
  std::string text;
  for (const Warning& w : warnings) {
    text += "warning: " + w.figure + "; " + w.advice + "\n";
  }
  return text;
}

std::vector<Warning> DecideWarnings(const SuiteReport& report) {
  std::vector<Warning> warnings;
  if (report.rounds > 0 && static_cast<std::size_t>(report.rounds) < kFewestFor95) {
    warnings.push_back({WarningKind::FewSamples,
                        std::to_string(report.rounds) + " rounds, too few for a 95 % interval (at least " +
                            std::to_string(kFewestFor95) + "); the intervals are the whole range",
                        "more rounds (--passes 6 or more)"});
  }
  ArithmeticWarnings(report, warnings);
  HostWarnings(report.host, report.processors, warnings);
  if (report.clockStepsBack > 0) {
    warnings.push_back({WarningKind::ClockBackwards,
                        "the host clock went backwards " + std::to_string(report.clockStepsBack) +
                            " times; each such reading counted as no time passed",
                        "check the clock source (/sys/devices/system/clocksource) and run again"});
  }
  return warnings;
}

}  // namespace kluven::suite
