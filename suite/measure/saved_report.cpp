/*
 * Turns the suite's JSON text back into a SuiteReport and computes the figures that follow from
 * the samples. ReadReport first checks the program name and schema version, then fills the run,
 * host and results, largely through helpers such as NumberOr that give a default where a key is
 * missing or of another type. A result without its name or samples fails the whole read. Summaries
 * and ratios are not taken from the text: FinishResults derives them, as it does for RunSuite and
 * PoolProcesses, so fresh, pooled and saved reports get them the same way.
 */
#include "suite/measure/saved_report.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#if defined(KLUVEN_SUITE_HAS_JSON)
#include <nlohmann/json.hpp>
#endif

namespace kluven::suite {
namespace {

#if defined(KLUVEN_SUITE_HAS_JSON)
using Json = nlohmann::json;

// A JSON null is not a number and gives the default too, so a null "error" reads as NAN in
// ReadResult.
double NumberOr(const Json& object, const char* name, double otherwise) {
  const auto found = object.find(name);
  return found != object.end() && found->is_number() ? found->get<double>() : otherwise;
}

std::optional<double> OptionalNumber(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_number() ? std::optional<double>(found->get<double>()) : std::nullopt;
}

std::string TextOr(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// An empty array passes, since all_of holds for no elements; a caller that needs at least one
// number must check that itself, as ReadResult does.
bool AllNumbers(const Json& array) {
  return array.is_array() && std::all_of(array.begin(), array.end(), [](const Json& x) { return x.is_number(); });
}

bool ReadResult(const Json& result, ArithmeticResult& r) {
  const auto samples = result.find("samples_ns");
  // The order of the tests matters: [] on a const Json is undefined for a missing key, so contains
  // has to come first, and `samples` may be dereferenced only after the comparison with end().
  if (!result.is_object() || !result.contains("arithmetic") || !result["arithmetic"].is_string() ||
      samples == result.end() || !AllNumbers(*samples) || samples->empty()) {
    return false;
  }
  r.name = result["arithmetic"].get<std::string>();
  r.samplesNs = samples->get<std::vector<double>>();
  const auto cpu = result.find("cpu_samples_ns");
  // CPU samples are taken only when there is one for each timed sample. Otherwise they stay empty,
  // which PoolResult recognises by the differing sizes.
  if (cpu != result.end() && AllNumbers(*cpu) && cpu->size() == r.samplesNs.size()) {
    r.cpuSamplesNs = cpu->get<std::vector<double>>();
  }
  r.precisionBits = static_cast<int>(NumberOr(result, "precision_bits", 0));
  r.accuracy.finalA = TextOr(result, "final_a");
  r.accuracy.error = NumberOr(result, "error", NAN);
  r.accuracy.relativeError = NumberOr(result, "relative_error", NAN);
  r.accuracy.bitsOfAgreement = NumberOr(result, "bits_of_agreement", NAN);
  // Without a batch, a sample counts as a single pass.
  r.batch = static_cast<std::int64_t>(NumberOr(result, "batch", 1));
  r.contended = static_cast<std::int64_t>(NumberOr(result, "contended", 0));
  r.sampleMinNs = NumberOr(result, "sample_ns_min", 0);
  r.sampleMedianNs = NumberOr(result, "sample_ns_median", 0);
  const auto pass = result.find("pass_ns");
  r.trend = pass != result.end() && pass->is_object() ? NumberOr(*pass, "trend", 0) : 0;
  r.cyclesPerIteration = OptionalNumber(result, "cycles_per_iteration");
  r.instructionsPerIteration = OptionalNumber(result, "instructions_per_iteration");
  return true;
}

void ReadRun(const Json& run, SuiteReport& report) {
  report.plan.iterations = static_cast<std::int32_t>(NumberOr(run, "iterations", 0));
  // "passes" is the least number of rounds asked for, the value ChildArguments sends as --passes;
  // "rounds" is how many were run.
  report.plan.leastRounds = static_cast<int>(NumberOr(run, "passes", 0));
  report.plan.warmupPasses = static_cast<int>(NumberOr(run, "warmup", 0));
  report.rounds = static_cast<int>(NumberOr(run, "rounds", 0));
  report.processors = static_cast<int>(NumberOr(run, "processors", 1));
  report.plan.minTimeSeconds = NumberOr(run, "min_time_s", 0);
  report.minSampleNs = NumberOr(run, "min_sample_ns", 0);
  report.equalSamples = run.value("equal_samples", false);
  report.clockResolutionNs = NumberOr(run, "clock_resolution_ns", 0);
  report.clockStepsBack = static_cast<std::int64_t>(NumberOr(run, "clock_steps_back", 0));
  report.clockStalled = run.value("clock_stalled", false);
  // The reason is read only when the counters were not in use; with counters it stays empty.
  report.countersUnavailable = run.value("counters", false) ? "" : TextOr(run, "counters_unavailable");
}

void ReadHost(const Json& host, HostInfo& h) {
  h.processor = TextOr(host, "processor");
  h.compiler = TextOr(host, "compiler");
  h.buildType = TextOr(host, "build_type");
  h.buildFlags = TextOr(host, "build_flags");
  h.cLibrary = TextOr(host, "c_library");
  h.dateUtc = TextOr(host, "date_utc");
  h.hostName = TextOr(host, "name");
  h.kernel = TextOr(host, "kernel");
  h.onlineProcessors = static_cast<int>(NumberOr(host, "online_processors", 0));
  h.affinity = TextOr(host, "affinity");
  h.affinityCount = static_cast<int>(NumberOr(host, "affinity_count", 0));
  const std::string governor = TextOr(host, "governor");
  // A missing and an empty governor both become "no value".
  h.governor = governor.empty() ? std::nullopt : std::optional<std::string>(governor);
  h.megahertz = OptionalNumber(host, "mhz");
  h.load1 = OptionalNumber(host, "load_1min");
  h.load5 = OptionalNumber(host, "load_5min");
  h.load15 = OptionalNumber(host, "load_15min");
}
// "name=path; name=path": the rows that came through the plugin interface.
void ReadPluginPaths(const std::string& list, SuiteReport& report) {
  for (std::size_t start = 0; start < list.size();) {
    // For the last entry find gives npos, which min turns into the end of the list. In "a=x; b=y"
    // the entries are 0 to 3 and 5 to 8; the next start, 10, is beyond the size of 8 and ends the
    // loop.
    const std::size_t end = std::min(list.find("; ", start), list.size());
    const std::string entry = list.substr(start, end - start);
    // Splitting at the first '=' lets a path contain further ones. An entry without any is
    // skipped.
    const std::size_t equals = entry.find('=');
    for (ArithmeticResult& r : report.results) {
      if (equals != std::string::npos && r.name == entry.substr(0, equals)) {
        r.pluginPath = entry.substr(equals + 1);
      }
    }
    start = end + 2;
  }
}
#endif

}  // namespace

void FinishResults(SuiteReport& report) {
  for (ArithmeticResult& r : report.results) {
    r.time = Summarize(r.samplesNs);
    // A report without an iteration count has 0 here, and gets 0 instead of a division by zero.
    r.nanosecondsPerIteration = report.plan.iterations > 0 ? r.time.median / report.plan.iterations : 0;
  }
  for (const ArithmeticResult& reference : report.results) {
    // If no result is named "double", no ratio is set. Otherwise every result is compared with it,
    // "double" itself included.
    if (reference.name != "double") {
      continue;
    }
    for (ArithmeticResult& r : report.results) {
      // No ratio where no pair of rounds has a time above zero (a clock
      // that stood still or went back).
      const RatioEstimate ratio = PairedRatio(r.samplesNs, reference.samplesNs);
      r.ratioToDouble = std::isfinite(ratio.value) ? std::optional<RatioEstimate>(ratio) : std::nullopt;
    }
  }
}

bool ReadReport(const std::string& json, SuiteReport& report, std::string& problem) {
#if defined(KLUVEN_SUITE_HAS_JSON)
  // The false turns exceptions off: malformed text gives a discarded value, which the next test
  // catches.
  const Json parsed = Json::parse(json, nullptr, false);
  if (parsed.is_discarded()) {
    problem = "not JSON";
    return false;
  }
  // is_object comes first because value() throws on anything that is not an object.
  if (!parsed.is_object() || parsed.value("program", "") != "kluven_suite" ||
      parsed.value("schema_version", 0) != kSchemaVersion || !parsed.contains("results") ||
      !parsed["results"].is_array()) {
    problem = "not a kluven_suite JSON report of schema_version " + std::to_string(kSchemaVersion);
    return false;
  }
  // Cleared only after the checks above, so a text that is no report leaves the caller's
  // untouched; a bad result further down leaves it partly filled.
  report = SuiteReport{};
  report.version = TextOr(parsed, "version");
  if (parsed.contains("run") && parsed["run"].is_object()) {
    ReadRun(parsed["run"], report);
  }
  if (parsed.contains("host") && parsed["host"].is_object()) {
    ReadHost(parsed["host"], report.host);
  }
  for (const Json& result : parsed["results"]) {
    ArithmeticResult r;
    if (!ReadResult(result, r)) {
      problem = "a result without its arithmetic or its samples";
      return false;
    }
    report.results.push_back(std::move(r));
  }
  // Comes after the results have been read, because the paths are assigned to them by name.
  if (parsed.contains("run") && parsed["run"].is_object()) {
    ReadPluginPaths(TextOr(parsed["run"], "plugins"), report);
  }
  // The counts ProcessSlices needs. Without them processRounds stays empty and the samples count
  // as one slice.
  if (parsed.contains("processes") && AllNumbers(parsed["processes"])) {
    report.processRounds = parsed["processes"].get<std::vector<int>>();
  }
  // Last, since it needs the iteration count from ReadRun and the samples of all results.
  FinishResults(report);
  return true;
#else
  (void)json;
  (void)report;
  problem = "this build cannot read saved reports (it was built without nlohmann-json)";
  return false;
#endif
}

// Describes the build recorded in the report, which for a saved report may differ from the program
// that is running.
std::string BuildText(const SuiteReport& report) {
  const HostInfo& h = report.host;
  return "kluven_suite " + report.version + ", " + h.buildType + ", " + h.compiler + ", flags " + h.buildFlags;
}

}  // namespace kluven::suite
