/*
 * Turns a report's figures into warnings, each with what was seen and what to do. DecideWarnings
 * looks at the round count, then the arithmetics, then the host, then the clock, and this order is
 * the order of the result. For the arithmetics, Find first sorts the noise of one result after
 * another into a shared Findings, and ArithmeticWarnings then writes one warning per non-empty
 * list, so several arithmetics with the same trouble share a warning. The report is only read, and
 * the limits are the constants at the top.
 */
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
// Outliers are worth a word when they are more than this share of the
// samples, or leaving them out moves the median by more than kOutlierMove.
constexpr double kOutlierShare = 0.20;
constexpr double kOutlierMove = 0.005;
// A sample below this share of the minimum asked is short, and more than
// kShortShare of an arithmetic's samples short is worth a warning.
constexpr double kShortOfMinimum = 0.9;
constexpr double kShortShare = 0.10;
// At or above this share of contended samples the times include another
// thread's.
constexpr double kContendedWarning = 0.25;
// A run whose last third's median is this far from its first third's drifted.
constexpr double kTrend = 0.02;

// The larger distance of the interval's ends from the figure, as a fraction of it.
double HalfWidth(double figure, const Interval& interval) {
  // For a figure of 2.0 and an interval of 1.9 to 2.02 the distances are 0.1 and 0.02, so the
  // result is 0.1 / 2.0 = 5 %. The figure must be above 0; the callers check that before they
  // call.
  return std::max(figure - interval.low, interval.high - figure) / figure;
}

const char* const kMoreRounds = "more rounds (--passes, --min-time) on a quieter machine, the process pinned (taskset -c N)";

// What each arithmetic shows of one kind of noise, joined into one warning.
struct Findings {
  // Each entry is finished text, the arithmetic's name followed by its numbers, ready for Joined.
  std::vector<std::string> medianIntervals;
  std::vector<std::string> ratioIntervals;
  std::vector<std::string> outliers;
  std::vector<std::string> shortSamples;
  std::vector<std::string> belowMinimum;
  std::vector<std::string> trends;
  // These two are sums over the arithmetics, not lists, because contention is judged for the run
  // as a whole.
  std::int64_t contended = 0;
  std::size_t samples = 0;
};

std::string Percent(double fraction) { return Printed("%.1f %%", 100 * fraction); }

// How many of the samples, taken to be `batch` passes each, fell short of the minimum.
std::size_t ShortOfMinimum(const ArithmeticResult& r, double minimumNs) {
  std::size_t count = 0;
  for (const double passNs : r.samplesNs) {
    // samplesNs holds the time per pass, so the batch size restores the length of the whole
    // sample. With 5 ms asked the limit is 4.5 ms: a batch of 1000 passes at 4400 ns lasts 4.4 ms
    // and counts as short. A minimum of 0 makes no sample short.
    count += passNs * static_cast<double>(r.batch) < kShortOfMinimum * minimumNs ? 1 : 0;
  }
  return count;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

// The checks are independent of each other, so one arithmetic can be entered in several lists.
void Find(const SuiteReport& report, const ArithmeticResult& r, Findings& findings) {
  const SampleStatistics& t = r.time;
  // With fewer samples than kFewestFor95 the interval is the whole range and would look wide for
  // that reason alone; DecideWarnings reports too few rounds instead. The test for a positive
  // median protects the division in HalfWidth.
  if (t.count >= kFewestFor95 && t.median > 0 && HalfWidth(t.median, t.medianInterval) > kWideInterval) {
    findings.medianIntervals.push_back(r.name + " " + Printed("%.1f %%", 100 * HalfWidth(t.median, t.medianInterval)));
  }
  // The ratio is optional, so its presence is tested before its value is read.
  if (t.count >= kFewestFor95 && r.ratioToDouble && r.ratioToDouble->value > 0 &&
      HalfWidth(r.ratioToDouble->value, r.ratioToDouble->interval) > kWideInterval) {
    findings.ratioIntervals.push_back(r.name + " " +
                                      Printed("%.1f %%", 100 * HalfWidth(r.ratioToDouble->value, r.ratioToDouble->interval)));
  }
  // Both figures fall back to 0 where the divisor would be 0, which keeps an empty result from
  // being reported.
  const double outlierShare = t.count > 0 ? static_cast<double>(t.outliers) / static_cast<double>(t.count) : 0;
  // A median of 104 that becomes 103 without the outliers has moved by 1 / 104, about 0.96 %,
  // which is over the 0.5 % limit.
  const double moved = t.median > 0 ? std::fabs(t.medianWithoutOutliers / t.median - 1) : 0;
  // Either reason is enough: 3 outliers of 12 are 25 % and are reported even if the median stays
  // put, while 1 of 10 needs a moved median.
  if (t.outliers > 0 && (outlierShare > kOutlierShare || moved > kOutlierMove)) {
    findings.outliers.push_back(r.name + " " + std::to_string(t.outliers) + " of " + std::to_string(t.count) +
                                ", the median " + Printed("%.2f %%", 100 * moved) + " from theirs left out");
  }
  const std::size_t shortOnes = ShortOfMinimum(r, report.minSampleNs);
  // The share must be exceeded: one short sample of ten is let pass, two are reported.
  if (t.count > 0 && static_cast<double>(shortOnes) > kShortShare * static_cast<double>(t.count)) {
    findings.belowMinimum.push_back(r.name + " " + std::to_string(shortOnes) + " of " + std::to_string(t.count) + " (min " +
                                    Printed("%.3f ms", r.sampleMinNs * 1e-6) + ", median " +
                                    Printed("%.3f ms", r.sampleMedianNs * 1e-6) + ")");
  }
  // The absolute value catches a run that got faster as well as one that got slower; the printed
  // sign tells which.
  if (std::fabs(r.trend) > kTrend) {
    findings.trends.push_back(r.name + " " + Printed("%+.1f %%", 100 * r.trend));
  }
  findings.contended += r.contended;
  // Samples without CPU times could not all be judged for contention, so they stay out of the
  // divisor and do not dilute the share.
  findings.samples += r.cpuSamplesNs.empty() ? 0 : t.count;
  // The length of a typical sample, not of a pass, is what the clock has to resolve. At a
  // resolution of 30 ns it must reach 30000 ns; a resolution of 0 turns the check off.
  const double sampleNs = t.median * static_cast<double>(r.batch);
  if (report.clockResolutionNs > 0 && sampleNs < kClockStepsPerSample * report.clockResolutionNs) {
    findings.shortSamples.push_back(r.name + " " + Printed("%.0f ns", sampleNs));
  }
}

// WideInterval and ShortSamples can each appear twice, since the median and the ratio, and the
// clock's limit and the minimum asked, have separate lists and texts. The blocks' order is visible
// to callers, and the tests compare it.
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
                        "samples beyond Tukey's fences (1.5 interquartile ranges outside the quartiles), over 20 % of "
                        "them or moving the median by over 0.5 %: " +
                            Joined(f.outliers),
                        "a quieter machine, the process pinned (taskset -c N), more warm-up passes (--warmup)"});
  }
  if (!f.shortSamples.empty()) {
    warnings.push_back({WarningKind::ShortSamples,
                        "samples under 1000 times the clock's " + Printed("%.0f", report.clockResolutionNs) +
                            " ns resolution: " + Joined(f.shortSamples),
                        "longer samples (--min-sample-time, or its default) or more iterations"});
  }
  if (!f.belowMinimum.empty()) {
    warnings.push_back({WarningKind::ShortSamples,
                        "over 10 % of the samples shorter than 90 % of the " + Printed("%.3f ms", report.minSampleNs * 1e-6) +
                            " asked: " + Joined(f.belowMinimum),
                        "a quieter machine, or a longer --min-sample-time; the calibration was misled"});
  }
  // Stays 0 when no arithmetic has CPU times, and the next condition then keeps quiet. With 5
  // contended of 18 the share is 27.8 % and warns; with 4 it is 22.2 % and does not.
  const double share = f.samples > 0 ? static_cast<double>(f.contended) / static_cast<double>(f.samples) : 0;
  if (f.samples > 0 && share >= kContendedWarning) {
    warnings.push_back({WarningKind::Contended,
                        std::to_string(f.contended) + " of " + std::to_string(f.samples) + " samples (" + Percent(share) +
                            ") shared their processor (switched out, or wall time over CPU time by more than 2 %)",
                        "the times include another's work: move the run (taskset -c N) to a processor nothing else uses"});
  }
  if (!f.trends.empty()) {
    warnings.push_back({WarningKind::Trend,
                        "the samples drifted, the last third's median over 2 % from the first third's: " + Joined(f.trends),
                        "more warm-up (--warmup) and a steadier machine; a trend is not noise an interval describes"});
  }
}

// A load or governor that could not be read is an empty optional and gives no warning, so silence
// here does not mean that the host was quiet.
void HostWarnings(const HostInfo& host, int processorsUsed, std::vector<Warning>& warnings) {
  // Equality counts: a load of 8.0 on 8 online processors already warns.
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
  // Rounds that really ran on several processors say more than the mere permission to move, so
  // this case comes first and at most one of the two warnings is given.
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

// The switch has no default, so a compiler can point out an enumerator left without a word. The
// last return serves values outside the enumeration.
const char* KindName(WarningKind kind) {
  switch (kind) {
    case WarningKind::WideInterval: return "wide_interval";
    case WarningKind::Outliers: return "outliers";
    case WarningKind::ShortSamples: return "short_samples";
    case WarningKind::Contended: return "contended";
    case WarningKind::Trend: return "trend";
    case WarningKind::OneProcess: return "one_process";
    case WarningKind::OtherBaseline: return "other_baseline";
    case WarningKind::FewSamples: return "few_samples";
    case WarningKind::LoadedMachine: return "loaded_machine";
    case WarningKind::FrequencyScaling: return "frequency_scaling";
    case WarningKind::NotPinned: return "not_pinned";
    case WarningKind::ClockBackwards: return "clock_backwards";
  }
  return "unknown";
}

// An empty list gives empty text.
std::string WarningLines(const std::vector<Warning>& warnings) {
  std::string text;
  for (const Warning& w : warnings) {
    text += "warning: " + w.figure + "; " + w.advice + "\n";
  }
  return text;
}

std::vector<Warning> DecideWarnings(const SuiteReport& report) {
  std::vector<Warning> warnings;
  // The test for a positive count comes first because a negative one would turn into a huge number
  // in the unsigned cast. Zero rounds give no warning here.
  if (report.rounds > 0 && static_cast<std::size_t>(report.rounds) < kFewestFor95) {
    warnings.push_back({WarningKind::FewSamples,
                        std::to_string(report.rounds) + " rounds, too few for a 95 % interval (at least " +
                            std::to_string(kFewestFor95) + "); the intervals are the whole range",
                        "more rounds (--passes 6 or more)"});
  }
  ArithmeticWarnings(report, warnings);
  HostWarnings(report.host, report.processors, warnings);
  // A stalled clock outranks one that stepped back, so a report carries at most one clock warning.
  if (report.clockStalled) {
    warnings.push_back({WarningKind::ClockBackwards,
                        "the host clock did not advance over " + std::to_string(report.rounds) +
                            " rounds; the rounds stopped and no figure is a time",
                        "check the clock source (/sys/devices/system/clocksource) and run again"});
  } else if (report.clockStepsBack > 0) {
    warnings.push_back({WarningKind::ClockBackwards,
                        "the host clock went backwards " + std::to_string(report.clockStepsBack) +
                            " times; each such reading counted as no time passed",
                        "check the clock source (/sys/devices/system/clocksource) and run again"});
  }
  return warnings;
}

}  // namespace kluven::suite
