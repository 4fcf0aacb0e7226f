// What a run of kluven_suite is to do, as the command line gives it.
#pragma once

#include "suite/base/time_unit.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

enum class Format { Table, Csv, Json, Markdown, GbenchJson };

inline constexpr std::int32_t kDefaultIterations = 2500;
inline constexpr int kDefaultPasses = 15;
inline constexpr int kDefaultWarmup = 2;
inline constexpr double kDefaultMinTimeSeconds = 1;
inline constexpr std::int32_t kMaxIterations = 100000000;
inline constexpr int kMaxPasses = 1000000;

struct SuiteOptions {
  std::vector<std::string> arithmetics;  // checked names; the default list when not given
  std::int32_t iterations = kDefaultIterations;
  int passes = kDefaultPasses;
  int warmup = kDefaultWarmup;
  Format format = Format::Table;
  std::string output;  // empty: standard output
  std::string plot;    // empty: no plot
  bool steps = false;  // each step's error and share of the final error instead of timing
  bool quiet = false;
  std::optional<std::uint64_t> seed;          // absent: drawn at the start, and printed
  double minTimeSeconds = kDefaultMinTimeSeconds;  // the rounds last at least this long
  std::optional<double> minSampleSeconds;     // absent: 5 ms at least, lengthened to the longest arithmetic's
  TimeUnit timeUnit = TimeUnit::Microseconds;
  std::string compare;                        // a saved JSON report to compare with; empty: none
  bool spread = true;                         // rounds in turn on every processor the process may use
  bool failOnSlowdown = false;                // exit status 3 when an arithmetic is significantly slower
  bool help = false;
  bool version = false;
};

}  // namespace kluven::suite
