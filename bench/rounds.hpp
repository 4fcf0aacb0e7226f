// The benchmark programs run in rounds: a round takes one sample of every
// benchmark the filter selects, in a fresh random order (seeded), so that the
// machine's drift and its neighbours' load fall on all of them alike, and a
// ratio of two benchmarks can be formed per round, from samples taken close
// together. Google Benchmark times each sample (its iteration search and
// --benchmark_min_time); the rounds take the place of its repetitions, and
// the reports are its own, one row per round and the usual aggregates.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kluven_bench {

using Run = benchmark::BenchmarkReporter::Run;

struct RoundsOptions {
  int rounds = 9;                        // --benchmark_repetitions
  bool interleave = true;                // --benchmark_enable_random_interleaving; false: a
                                         // benchmark's rounds back to back, in one time window
  std::uint64_t seed = 0;                // --seed
  bool seedGiven = false;
  bool displayAggregatesOnly = false;    // --benchmark_display_aggregates_only
  bool fileAggregatesOnly = false;       // --benchmark_report_aggregates_only (both)
  std::string out;                       // --benchmark_out
  std::string outFormat = "json";        // --benchmark_out_format: json or console
  bool listTests = false;                // --benchmark_list_tests, left in place for Google Benchmark
  bool progress = false;                 // "round k of n" on standard error
};

// Takes the options above out of argv, leaving the rest for
// benchmark::Initialize. Returns a message when a value does not parse.
std::optional<std::string> TakeRoundsOptions(int* argc, char** argv, RoundsOptions& options);

// A --benchmark_filter that selects the benchmark of this name and no other.
std::string ExactNameFilter(std::string_view name);

struct Slot {
  std::size_t benchmark;
  int round;
};

// The order of the samples: every round a fresh permutation of the
// benchmarks, the same for the same seed on every host.
std::vector<Slot> Schedule(std::size_t benchmarks, int rounds, bool interleave, std::uint64_t seed);

struct Summary {
  double mean;
  double median;
  double stddev;  // sample standard deviation (n - 1)
};

// Of at least two values.
Summary Summarize(std::vector<double> values);

// Google Benchmark's aggregates (mean, median, stddev, cv) of one benchmark's
// rounds, of the time per iteration and of each counter; none below two
// rounds without an error.
std::vector<Run> Aggregates(const std::vector<Run>& rounds);

// Runs the rounds and reports each benchmark's rounds and aggregates to both
// reporters (file may be null). Returns how many benchmarks ran.
std::size_t RunInRounds(const RoundsOptions& options, benchmark::BenchmarkReporter& display,
                        benchmark::BenchmarkReporter* file);

}  // namespace kluven_bench
