/*
 * Compares the times in two reports and decides for each arithmetic whether it became slower,
 * faster or neither. CompareReports matches results by name; CompareResult splits the samples of
 * both sides by process and picks one of three estimators by the number of processes and by
 * whether the runs were head to head. The estimators work on logs, where a ratio is a difference,
 * and their results are turned back into relative changes at the end. Separate functions say
 * whether a baseline can be used at all and what weakens the comparison.
 */
#include "suite/measure/compare.hpp"

#include "suite/base/random.hpp"
#include "suite/measure/saved_report.hpp"
#include "suite/measure/processes.hpp"
#include "suite/measure/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace kluven::suite {
namespace {

// Needs at least one value, since an empty vector would give 0 / 0.
double Mean(const std::vector<double>& x) { return std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size()); }

// The sample variance, over n - 1: for 1, 2, 3 the mean is 2, the squares add up to 2 and the
// result is 1. It needs two values or more.
double Variance(const std::vector<double>& x) {
  const double mean = Mean(x);
  double squares = 0;
  for (const double v : x) {
    squares += (v - mean) * (v - mean);
  }
  return squares / static_cast<double>(x.size() - 1);
}

// The log of each process's median.
std::vector<double> LogMedians(const std::vector<std::vector<double>>& processes) {
  // In logs, 100 to 110 ns and 200 to 220 ns are the same change.
  std::vector<double> logs;
  for (const std::vector<double>& samples : processes) {
    logs.push_back(std::log(Median(samples)));
  }
  return logs;
}

// A change in logs: the estimate and its interval.
struct LogChange {
  // Current less baseline, so a positive value means slower.
  double centre = 0;
  Interval interval;
  double spread = 0;  // the standard deviation of one process's log figure; 0 when unmeasured
  std::string from;
};

// Takes process i of one side with process i of the other, so that a drift of the host that slows
// both cancels out in their difference. Processes beyond the shorter side are ignored. The
// interval is Student's t on the n differences, with n - 1 degrees of freedom.
LogChange FromPairs(const std::vector<double>& base, const std::vector<double>& now) {
  std::vector<double> differences;
  for (std::size_t i = 0; i < std::min(base.size(), now.size()); ++i) {
    differences.push_back(now[i] - base[i]);
  }
  const double n = static_cast<double>(differences.size());
  const double centre = Mean(differences);
  const double half = StudentT975(n - 1) * std::sqrt(Variance(differences) / n);
  // The difference of two independent processes has twice the variance of one, hence the half: a
  // variance of 0.0002 gives a spread of 0.01.
  return {centre, {centre - half, centre + half}, std::sqrt(Variance(differences) / 2),
          std::to_string(differences.size()) + " process pairs"};
}

// Welch's interval for two independent groups, which need neither the same size nor the same
// variance. At least one side must have two processes to take a variance from; CompareResult sends
// one against one to FromRounds.
LogChange FromProcesses(const std::vector<double>& base, const std::vector<double>& now) {
  const double kb = static_cast<double>(base.size());
  const double kn = static_cast<double>(now.size());
  const bool baseSpread = base.size() > 1;
  const bool nowSpread = now.size() > 1;
  const double vb = baseSpread ? Variance(base) : Variance(now);
  const double vn = nowSpread ? Variance(now) : Variance(base);
  // The squared standard error of each side's mean. With three processes a side and both terms
  // equal to t, the degrees below are 4t² / (t²/2 + t²/2) = 4; with one against five they are 5 -
  // 1 = 4.
  const double termB = vb / kb;
  const double termN = vn / kn;
  // Welch-Satterthwaite; a side that borrows the other's spread has no
  // degrees of freedom of its own.
  const double degrees = baseSpread && nowSpread
                             ? (termB + termN) * (termB + termN) /
                                   (termB * termB / (kb - 1) + termN * termN / (kn - 1))
                             : std::max(kb, kn) - 1;
  const double centre = Mean(now) - Mean(base);
  const double half = StudentT975(degrees) * std::sqrt(termB + termN);
  // Weights each variance by its degrees of freedom: with 3 and 5 processes the weights are 2/6
  // and 4/6. This describes a single process and goes into the noise threshold, not into the
  // interval.
  const double pooled = baseSpread && nowSpread ? ((kb - 1) * vb + (kn - 1) * vn) / (kb + kn - 2) : (baseSpread ? vb : vn);
  return {centre, {centre - half, centre + half}, std::sqrt(pooled),
          std::to_string(base.size()) + " and " + std::to_string(now.size()) + " processes"};
}

// One process a side: the rounds resampled in blocks as long as their
// correlation asks.
LogChange FromRounds(const std::vector<double>& base, const std::vector<double>& now, SuiteRandom& random) {
  // Neighbouring rounds tend to resemble each other; drawing them one by one would lose that and
  // make the interval too narrow. Each side has its own block length.
  const std::size_t baseBlock = BlockLength(base.size(), LagOneAutocorrelation(base));
  const std::size_t nowBlock = BlockLength(now.size(), LagOneAutocorrelation(now));
  std::vector<double> changes;
  std::vector<double> old;
  std::vector<double> drawn;
  for (int i = 0; i < kBootstrapResamples; ++i) {
    // Both draws take from the same generator, so swapping them would change the interval for a
    // given seed.
    BlockResample(base, baseBlock, old, random);
    BlockResample(now, nowBlock, drawn, random);
    changes.push_back(std::log(Median(drawn) / Median(old)));
  }
  // The estimate comes from the samples as measured, only the interval from the resampling. The
  // spread is 0 because one process cannot show it.
  return {std::log(Median(now) / Median(base)), PercentileInterval(std::move(changes)), 0, "the rounds of one process each"};
}

// Turns a log ratio into a relative change: log 2 becomes 1, twice the time, and log 0.5 becomes
// -0.5. expm1 keeps the digits of a small change that exp(x) - 1 would lose.
double ChangeOf(double logChange) { return std::expm1(logChange); }

Comparison CompareResult(const ArithmeticResult& base, const std::vector<int>& baseRounds, const ArithmeticResult& now,
                         const std::vector<int>& nowRounds, bool headToHead, std::optional<double> threshold,
                         SuiteRandom& random) {
  const std::vector<std::vector<double>> baseProcesses = ProcessSlices(base.samplesNs, baseRounds);
  const std::vector<std::vector<double>> nowProcesses = ProcessSlices(now.samplesNs, nowRounds);
  const std::vector<double> baseLogs = LogMedians(baseProcesses);
  const std::vector<double> nowLogs = LogMedians(nowProcesses);
  // One process on each side leaves no spread between processes to use, so this case goes first,
  // even for head to head runs.
  const bool oneEach = baseLogs.size() < 2 && nowLogs.size() < 2;
  const LogChange change = oneEach       ? FromRounds(base.samplesNs, now.samplesNs, random)
                           : headToHead ? FromPairs(baseLogs, nowLogs)
                                        : FromProcesses(baseLogs, nowLogs);
  Comparison c;
  c.name = now.name;
  // The geometric mean of the process medians: 100 and 121 ns give 110.
  c.baselineMedianNs = std::exp(Mean(baseLogs));
  c.medianNs = std::exp(Mean(nowLogs));
  c.change = ChangeOf(change.centre);
  c.changeInterval = {ChangeOf(change.interval.low), ChangeOf(change.interval.high)};
  // A threshold given by the caller is used as it is, even below the least one. Otherwise only
  // separate runs can raise it, to the change that one process's spread amounts to.
  c.noiseThreshold = threshold ? *threshold
                     : headToHead ? kLeastNoiseThreshold
                                  : std::max(kLeastNoiseThreshold, ChangeOf(change.spread));
  c.baselineProcesses = static_cast<int>(baseLogs.size());
  c.processes = static_cast<int>(nowLogs.size());
  c.intervalFrom = change.from;
  // The whole interval must lie beyond the threshold. With a threshold of 0.01, an interval of
  // 0.012 to 0.03 is slower, but 0.005 to 0.03 is no significant change.
  c.verdict = c.changeInterval.low > c.noiseThreshold     ? Verdict::Slower
              : c.changeInterval.high < -c.noiseThreshold ? Verdict::Faster
                                                          : Verdict::NoSignificantChange;
  return c;
}

std::vector<std::string> Names(const SuiteReport& report) {
  std::vector<std::string> names;
  for (const ArithmeticResult& r : report.results) {
    names.push_back(r.name);
  }
  return names;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ",") + name;
  }
  return text;
}

}  // namespace

std::vector<Comparison> CompareReports(const SuiteReport& baseline, const SuiteReport& current, bool headToHead,
                                       std::optional<double> noiseThreshold, std::uint64_t seed) {
  // One generator serves all comparisons in turn, so the same seed and reports give the same
  // intervals, while reordering the results can change them.
  SuiteRandom random(seed);
  std::vector<Comparison> comparisons;
  // Comparisons follow the order of the current report; an arithmetic found on one side only is
  // left out.
  for (const ArithmeticResult& now : current.results) {
    for (const ArithmeticResult& base : baseline.results) {
      // A median of zero (a clock that stood still) has no change to give.
      const auto positive = [](const std::vector<double>& x) { return !x.empty() && Median(x) > 0; };
      if (base.name == now.name && positive(base.samplesNs) && positive(now.samplesNs)) {
        comparisons.push_back(CompareResult(base, baseline.processRounds, now, current.processRounds, headToHead,
                                            noiseThreshold, random));
      }
    }
  }
  return comparisons;
}

bool AnySlower(const std::vector<Comparison>& comparisons) {
  return std::any_of(comparisons.begin(), comparisons.end(),
                     [](const Comparison& c) { return c.verdict == Verdict::Slower; });
}

// An empty string means that the baseline can be used.
std::string BaselineRefusal(const SuiteReport& baseline, std::int32_t iterations) {
  if (baseline.plan.iterations != iterations) {
    return "the baseline ran " + std::to_string(baseline.plan.iterations) + " iterations a pass, this run " +
           std::to_string(iterations) + ": a pass of another length is another kernel";
  }
  return "";
}

std::vector<Warning> ComparisonWarnings(const SuiteReport& baseline, const SuiteReport& current, bool headToHead) {
  std::vector<Warning> warnings;
  // A report that lists no process rounds counts as one process.
  const std::size_t baseProcesses = std::max<std::size_t>(1, baseline.processRounds.size());
  const std::size_t processes = std::max<std::size_t>(1, current.processRounds.size());
  if (baseProcesses < 2 || processes < 2) {
    warnings.push_back({WarningKind::OneProcess,
                        "the comparison has " + std::to_string(baseProcesses) + " baseline and " +
                            std::to_string(processes) +
                            " measured processes; one process cannot show how much the next would differ, so "
                            "the interval misses that spread" +
                            (baseProcesses < 2 && processes < 2 ? " entirely" : " on that side (borrowed from the other)"),
                        "run both sides with --processes 3 or more, or head to head with --against"});
  }
  // Differences between the builds are what a head to head run sets out to measure, so only the
  // warning about single processes applies to it.
  if (headToHead) {
    return warnings;
  }
  std::vector<std::string> others;
  const HostInfo& b = baseline.host;
  const HostInfo& h = current.host;
  if (b.hostName != h.hostName) {
    others.push_back("host " + b.hostName);
  }
  if (baseline.version != current.version || b.compiler != h.compiler || b.buildType != h.buildType ||
      b.buildFlags != h.buildFlags) {
    others.push_back("build " + BuildText(baseline));
  }
  // Compares the names in order, so the same arithmetics in another order count as a difference
  // too.
  if (Names(baseline) != Names(current)) {
    others.push_back("arithmetics " + Listed(Names(baseline)));
  }
  if (!others.empty()) {
    std::string text;
    for (const std::string& other : others) {
      text += (text.empty() ? "" : "; ") + other;
    }
    warnings.push_back({WarningKind::OtherBaseline, "the baseline is from another " + text,
                        "a change may be the host's or the build's: compare builds head to head with --against"});
  }
  return warnings;
}

}  // namespace kluven::suite
