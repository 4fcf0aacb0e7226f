// What a run of kluven_suite is to do, as the parsed command line hands it
// to the stages: a timing plan or a steps plan for the run, and an output
// plan for where and how its report goes.
#pragma once

#include "kernel/kernel.hpp"
#include "suite/base/time_unit.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

// A pass is one run of the kernel's N iterations; a round times one sample
// of every arithmetic.
inline constexpr std::int32_t kDefaultIterations = kKernelIterations;
inline constexpr int kDefaultLeastRounds = 6;
inline constexpr int kDefaultWarmupPasses = 2;
inline constexpr double kDefaultMinTimeSeconds = 0.3;
// A run is this many processes, each a run of its own (see processes.hpp);
// --against runs this many pairs.
inline constexpr int kDefaultProcesses = 3;
inline constexpr int kDefaultAgainstPairs = 10;
inline constexpr int kMaxProcesses = 1000;
inline constexpr std::int32_t kMaxIterations = 100000000;
inline constexpr int kMaxRounds = 1000000;
inline constexpr int kMaxWarmupPasses = 1000000;

struct TimingPlan {
  std::vector<std::string> arithmetics;  // checked names
  std::int32_t iterations = kDefaultIterations;
  int leastRounds = kDefaultLeastRounds;
  int warmupPasses = kDefaultWarmupPasses;         // untimed, of each arithmetic
  double minTimeSeconds = kDefaultMinTimeSeconds;  // the rounds last at least this long
  std::optional<double> minSampleSeconds;          // absent: 5 ms at least, lengthened to the longest arithmetic's
  std::optional<std::uint64_t> seed;               // absent: drawn at the start, and reported
  bool spread = true;                              // rounds in turn on every processor the process may use
  bool trajectories = false;                       // each arithmetic's error after every iteration, for the plot
  std::optional<int> processes;  // absent: kDefaultProcesses, or kDefaultAgainstPairs pairs with `against`
  std::string against;           // another build to run head to head; empty: none
};

// Each step's error and share of the final error, instead of timing.
struct StepsPlan {
  std::vector<std::string> arithmetics;  // checked names
  std::int32_t iterations = kDefaultIterations;
};

enum class Format { Table, Csv, Json, Markdown, GbenchJson };

struct OutputPlan {
  Format format = Format::Table;
  TimeUnit timeUnit = TimeUnit::Microseconds;
  std::string output;           // empty: standard output
  std::string plot;             // empty: no plot
  std::string baseline;         // a saved JSON report to compare with; empty: none
  bool failOnSlowdown = false;  // exit status 3 when an arithmetic is significantly slower
  std::optional<double> noiseThreshold;  // absent: from the spread between processes, at least 1 %
  bool progress = true;         // a progress line on a terminal
};

}  // namespace kluven::suite
