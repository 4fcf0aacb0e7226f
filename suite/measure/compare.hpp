// A run against a baseline, per arithmetic in both: the change of the time
// per pass with its 95 % interval, and a verdict.
//
// The figure of a side is the geometric mean of its processes' medians.
// The interval is built from the processes, which carry their rounds'
// spread within them:
// - head to head (--against), from the process pairs, neighbours in time:
//   the mean log ratio of the pairs with Student's t over the pairs;
// - against a saved run, from both sides' processes (Welch's t on the log
//   medians), so that the spread from one process to the next, which no
//   single run shows, is in it; a side of one process borrows the other's
//   spread (and a warning says so);
// - one process on each side: a moving-block bootstrap of the two runs'
//   rounds, which cannot see the drift between processes (warned too).
// A change is called slower or faster only when its whole interval lies
// beyond the noise threshold; anything else is no significant change.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

// Resamples each run this many times, where a bootstrap is needed.
inline constexpr int kBootstrapResamples = 2000;

// The least noise threshold, as criterion has it.
inline constexpr double kLeastNoiseThreshold = 0.01;

// `noiseThreshold` absent: kLeastNoiseThreshold head to head, else the
// larger of it and the spread between one process and the next.
std::vector<Comparison> CompareReports(const SuiteReport& baseline, const SuiteReport& current, bool headToHead,
                                       std::optional<double> noiseThreshold, std::uint64_t seed);

// Whether any comparison says slower.
bool AnySlower(const std::vector<Comparison>& comparisons);

// Why `baseline` cannot be compared with a run of `iterations` at all
// (other iterations: another kernel); empty when it can.
std::string BaselineRefusal(const SuiteReport& baseline, std::int32_t iterations);

// The warnings of a comparison: a side of one process, and for a saved
// baseline another host, build or list of arithmetics.
std::vector<Warning> ComparisonWarnings(const SuiteReport& baseline, const SuiteReport& current, bool headToHead);

}  // namespace kluven::suite
