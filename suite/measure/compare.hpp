// A run against a saved one: per arithmetic in both, the change of the
// median pass with its 95 % interval from a seeded bootstrap of both runs'
// samples, and a verdict: slower or faster when the whole interval lies on
// one side of no change, else no significant change.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {

struct SavedRun {
  std::vector<std::pair<std::string, std::vector<double>>> samplesNs;  // per arithmetic, by name
};

// Reads a report written by --format json (schema_version 2); false with
// `problem` when the text is not one, or this build has no JSON reader.
bool ReadSavedRun(const std::string& json, SavedRun& run, std::string& problem);

// Resamples each run this many times.
inline constexpr int kBootstrapResamples = 2000;

std::vector<Comparison> CompareRuns(const SavedRun& baseline, const std::vector<ArithmeticResult>& results,
                                    std::uint64_t seed);

// Whether any comparison says slower.
bool AnySlower(const std::vector<Comparison>& comparisons);

}  // namespace kluven::suite
