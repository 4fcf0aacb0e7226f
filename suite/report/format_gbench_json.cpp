// Google Benchmark's JSON, so that its own tools (compare.py) read a run:
// the context, one "iteration" row per sample (a repetition, in round
// order) and the mean, median, stddev and cv aggregates per arithmetic,
// named "kluven_suite/<arithmetic>". Times are per pass in the report's
// unit; cpu_time is the thread's measured CPU time (wall time where it was
// not read). cpu_scaling_enabled is left out when the governor is unknown.
#include "suite/report/format_gbench_json.hpp"
#include "suite/report/text/json_text.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::string Context(const SuiteReport& report) {
  const HostInfo& h = report.host;
  // load1 stands for all three averages: load5 and load15 are read without a check, so they must
  // be set whenever it is.
  const std::string load = h.load1 ? json::Numbers({*h.load1, *h.load5, *h.load15}) : "[]";
  // The clock rate loses its fraction, so 2995.7 is written as 2995, and an unknown rate becomes
  // 0.
  json::Members members = {{"date", json::String(h.dateUtc)},
                           {"host_name", json::String(h.hostName)},
                           {"executable", json::String("kluven_suite")},
                           {"num_cpus", std::to_string(h.onlineProcessors)},
                           {"mhz_per_cpu", h.megahertz ? std::to_string(static_cast<long>(*h.megahertz)) : "0"}};
  // Any governor other than "performance" counts as scaling. The member is appended between two
  // fixed lists so that it can be omitted without disturbing the order of the others.
  if (h.governor) {
    members.emplace_back("cpu_scaling_enabled", *h.governor != "performance" ? "true" : "false");
  }
  // Every build type except exactly "Debug" is reported as release, an empty one included.
  const json::Members rest = {{"caches", "[]"},
                     {"load_avg", load},
                     {"library_build_type", json::String(h.buildType == "Debug" ? "debug" : "release")},
                     {"json_schema_version", "1"},
                     {"kluven_suite_version", json::String(report.version)},
                     {"kluven_suite_seed", std::to_string(report.seed)},
                     {"kluven_suite_iterations", std::to_string(report.plan.iterations)}};
  members.insert(members.end(), rest.begin(), rest.end());
  // Depth 1, because the context sits inside the outermost object, which is written at depth 0.
  return json::Object(members, 1);
}

// What the rows of one arithmetic share. The result and report are references, so a Row must not
// outlive the report it was made from; the name is its own copy.
struct Row {
  std::string name;
  const ArithmeticResult& result;
  const SuiteReport& report;
};

// One sample's row; index must be below the number of wall samples. The iterations member is the
// batch size, whereas an aggregate row gives the number of samples there.
std::string Repetition(const Row& row, std::size_t index) {
  const std::string time = json::Number(InUnit(row.result.samplesNs[index], row.report.timeUnit));
  const std::vector<double>& cpu = row.result.cpuSamplesNs;
  // The fallback is decided per sample: with five wall samples and three CPU samples, indices 3
  // and 4 repeat their wall time.
  const std::string cpuTime = index < cpu.size() ? json::Number(InUnit(cpu[index], row.report.timeUnit)) : time;
  return json::Object({{"name", json::String(row.name)},
                     {"run_name", json::String(row.name)},
                     {"run_type", json::String("iteration")},
                     {"repetitions", std::to_string(row.result.samplesNs.size())},
                     {"repetition_index", std::to_string(index)},
                     {"threads", "1"},
                     {"iterations", std::to_string(row.result.batch)},
                     {"real_time", time},
                     {"cpu_time", cpuTime},
                     {"time_unit", json::String(UnitName(row.report.timeUnit))}},
                    json::kOneLine);
}

// An aggregate of the wall times and of the CPU times (the same figure
// where no CPU time was read).
std::string Aggregate(const Row& row, const std::string& aggregate, double value, double cpuValue, bool isTime) {
  // A ratio has no unit and must skip the conversion: a cv of 0.025 stays 0.025 whatever the
  // report's time unit.
  const std::string figure = json::Number(isTime ? InUnit(value, row.report.timeUnit) : value);
  const std::string cpuFigure = json::Number(isTime ? InUnit(cpuValue, row.report.timeUnit) : cpuValue);
  // The suffix goes on name alone. run_name stays equal to that of the repetition rows, which ties
  // an aggregate to its samples.
  return json::Object({{"name", json::String(row.name + "_" + aggregate)},
                     {"run_name", json::String(row.name)},
                     {"run_type", json::String("aggregate")},
                     {"repetitions", std::to_string(row.result.samplesNs.size())},
                     {"threads", "1"},
                     {"aggregate_name", json::String(aggregate)},
                     {"aggregate_unit", json::String(isTime ? "time" : "percentage")},
                     {"iterations", std::to_string(row.result.samplesNs.size())},
                     {"real_time", figure},
                     {"cpu_time", cpuFigure},
                     {"time_unit", json::String(UnitName(row.report.timeUnit))}},
                    json::kOneLine);
}

}  // namespace

// Rows are grouped by arithmetic in the report's order, repetitions before their aggregates. An
// arithmetic without samples still gets its four aggregate rows.
std::string FormatGbenchJson(const SuiteReport& report) {
  std::vector<std::string> rows;
  for (const ArithmeticResult& result : report.results) {
    const Row row{"kluven_suite/" + result.name, result, report};
    for (std::size_t i = 0; i < result.samplesNs.size(); ++i) {
      rows.push_back(Repetition(row, i));
    }
    const SampleStatistics& t = result.time;
    // Wall statistics come ready in the result, but CPU statistics are computed here from the
    // samples. The fallback covers the whole set: one CPU sample is enough for the CPU figures to
    // be used.
    const SampleStatistics c = result.cpuSamplesNs.empty() ? t : Summarize(result.cpuSamplesNs);
    rows.push_back(Aggregate(row, "mean", t.mean, c.mean, true));
    rows.push_back(Aggregate(row, "median", t.median, c.median, true));
    rows.push_back(Aggregate(row, "stddev", t.standardDeviation, c.standardDeviation, true));
    // Both figures are nanoseconds, so the unit cancels: a deviation of 5 on a mean of 200 gives
    // 0.025. The guard keeps a zero mean from producing NaN or infinity, which JSON cannot hold.
    rows.push_back(Aggregate(row, "cv", t.mean > 0 ? t.standardDeviation / t.mean : 0.0,
                             c.mean > 0 ? c.standardDeviation / c.mean : 0.0, false));
  }
  return json::Object({{"context", Context(report)}, {"benchmarks", json::Array(rows, 1)}}, 0) + "\n";
}

}  // namespace kluven::suite
