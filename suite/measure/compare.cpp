#include "suite/measure/compare.hpp"

#include "suite/base/random.hpp"

#include <algorithm>
#include <cmath>

#if defined(KLUVEN_SUITE_HAS_JSON)
#include <nlohmann/json.hpp>
#endif

namespace kluven::suite {
namespace {

double MedianInPlace(std::vector<double>& values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) {
    return upper;
  }
  return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)) + upper) / 2;
}

double Median(std::vector<double> values) { return MedianInPlace(values); }

void Resample(const std::vector<double>& from, std::vector<double>& into, SuiteRandom& random) {
  into.resize(from.size());
  for (double& x : into) {
    x = from[static_cast<std::size_t>(random.Below(from.size()))];
  }
}

Comparison CompareSamples(const std::string& name, const std::vector<double>& baseline,
                          const std::vector<double>& samples, SuiteRandom& random) {
  Comparison c;
  c.name = name;
  c.baselineMedianNs = Median(baseline);
  c.medianNs = Median(samples);
  c.change = c.medianNs / c.baselineMedianNs - 1;
  std::vector<double> changes;
  std::vector<double> old;
  std::vector<double> now;
  for (int i = 0; i < kBootstrapResamples; ++i) {
    Resample(baseline, old, random);
    Resample(samples, now, random);
    changes.push_back(MedianInPlace(now) / MedianInPlace(old) - 1);
  }
  std::sort(changes.begin(), changes.end());
  // The 2.5 % and 97.5 % points of the resampled changes.
  const auto at = [&](double q) {
    return changes[static_cast<std::size_t>(std::floor(q * static_cast<double>(changes.size() - 1) + 0.5))];
  };
  c.changeInterval = {at(0.025), at(0.975)};
  c.verdict = c.changeInterval.low > 0   ? Verdict::Slower
              : c.changeInterval.high < 0 ? Verdict::Faster
                                          : Verdict::NoSignificantChange;
  return c;
}

}  // namespace

bool ReadSavedRun(const std::string& json, SavedRun& run, std::string& problem) {
#if defined(KLUVEN_SUITE_HAS_JSON)
  const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
  if (report.is_discarded()) {
    problem = "not JSON";
    return false;
  }
  if (!report.is_object() || report.value("program", "") != "kluven_suite" ||
      report.value("schema_version", 0) != kSchemaVersion || !report.contains("results") ||
      !report["results"].is_array()) {
    problem = "not a kluven_suite JSON report of schema_version " + std::to_string(kSchemaVersion);
    return false;
  }
  run.samplesNs.clear();
  for (const nlohmann::json& result : report["results"]) {
    const auto samples = result.find("samples_ns");
    if (!result.contains("arithmetic") || !result["arithmetic"].is_string() || samples == result.end() ||
        !samples->is_array() || samples->empty() ||
        !std::all_of(samples->begin(), samples->end(), [](const nlohmann::json& x) { return x.is_number(); })) {
      problem = "a result without its arithmetic or its samples";
      return false;
    }
    run.samplesNs.emplace_back(result["arithmetic"].get<std::string>(), samples->get<std::vector<double>>());
  }
  return true;
#else
  (void)json;
  (void)run;
  problem = "this build cannot read saved reports (it was built without nlohmann-json)";
  return false;
#endif
}

std::vector<Comparison> CompareRuns(const SavedRun& baseline, const std::vector<ArithmeticResult>& results,
                                    std::uint64_t seed) {
  SuiteRandom random(seed);
  std::vector<Comparison> comparisons;
  for (const ArithmeticResult& result : results) {
    for (const auto& [name, samples] : baseline.samplesNs) {
      // A median of zero (a clock that stood still) has no change to give.
      if (name == result.name && !result.samplesNs.empty() && Median(samples) > 0 && Median(result.samplesNs) > 0) {
        comparisons.push_back(CompareSamples(name, samples, result.samplesNs, random));
      }
    }
  }
  return comparisons;
}

bool AnySlower(const std::vector<Comparison>& comparisons) {
  return std::any_of(comparisons.begin(), comparisons.end(),
                     [](const Comparison& c) { return c.verdict == Verdict::Slower; });
}

}  // namespace kluven::suite
