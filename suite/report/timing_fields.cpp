/*
 * Flattens a timing report into ordered lists of named fields: one for the program, one for the
 * run and one for an arithmetic's result. A field may carry a group name, here run or pass_ns, as
 * its last argument. Figures that do not apply are passed as empty optionals instead of being
 * dropped, so a list keeps its length and order; plugins is the exception, and comes last so that
 * it shifts no other field.
 */
#include "suite/report/timing_fields.hpp"

#include <string>

namespace kluven::suite {

std::vector<Field> ProgramFields(const SuiteReport& report) {
  return {IntegerField("schema_version", kSchemaVersion), TextField("program", "kluven_suite"),
          TextField("version", report.version)};
}

std::vector<Field> RunFields(const SuiteReport& report) {
  const std::string run = "run";
  // IntegerField supplies the name and group here; the digits come from std::to_string, so the
  // seed does not pass through IntegerField's own parameter type.
  Field seed = IntegerField("seed", 0, run);
  seed.text = std::to_string(report.seed);  // all 64 bits
  // Some names differ from their sources: passes is the plan's leastRounds, while rounds is
  // report.rounds. counters and counters_unavailable are both derived from the same string, so a
  // reason is given exactly when counters is false.
  std::vector<Field> fields = {IntegerField("iterations", report.plan.iterations, run),
          IntegerField("passes", report.plan.leastRounds, run),
          IntegerField("warmup", report.plan.warmupPasses, run),
          IntegerField("rounds", report.rounds, run),
          IntegerField("processors", report.processors, run),
          NumberField("min_time_s", report.plan.minTimeSeconds, run),
          NumberField("min_sample_ns", report.minSampleNs, run),
          BooleanField("equal_samples", report.equalSamples, run),
          NumberField("clock_resolution_ns", report.clockResolutionNs, run),
          IntegerField("clock_steps_back", report.clockStepsBack, run),
          BooleanField("clock_stalled", report.clockStalled, run),
          seed,
          BooleanField("counters", report.countersUnavailable.empty(), run),
          OptionalTextField("counters_unavailable",
                            report.countersUnavailable.empty() ? std::nullopt
                                                               : std::optional<std::string>(report.countersUnavailable),
                            run)};
  // A run without plugins gets no such field at all, rather than an empty one.
  if (const std::string plugins = PluginList(report, "="); !plugins.empty()) {
    fields.push_back(TextField("plugins", plugins, run));
  }
  return fields;
}

// cpu_median is empty when there are no CPU samples, and the test for that also keeps Median from
// being called on an empty list. Whoever adds a field should place it with care, since the order
// written here is the order of the returned list.
std::vector<Field> ResultFields(const ArithmeticResult& r) {
  // Groups the fields from count to cpu_median; contended and those after it stand outside the
  // group again.
  const std::string pass = "pass_ns";
  const SampleStatistics& t = r.time;
  // The estimate comes with its interval, so the ratio and its low and high ends are present or
  // absent together.
  const std::optional<RatioEstimate>& ratio = r.ratioToDouble;
  return {TextField("arithmetic", r.name),
          IntegerField("precision_bits", r.precisionBits),
          TextField("final_a", r.accuracy.finalA),
          NumberField("error", r.accuracy.error),
          NumberField("relative_error", r.accuracy.relativeError),
          NumberField("bits_of_agreement", r.accuracy.bitsOfAgreement),
          IntegerField("batch", r.batch),
          IntegerField("count", static_cast<std::int64_t>(t.count), pass),
          NumberField("min", t.minimum, pass),
          NumberField("median", t.median, pass),
          NumberField("median_low", t.medianInterval.low, pass),
          NumberField("median_high", t.medianInterval.high, pass),
          NumberField("mean", t.mean, pass),
          NumberField("stddev", t.standardDeviation, pass),
          NumberField("mad", t.medianAbsoluteDeviation, pass),
          NumberField("max", t.maximum, pass),
          IntegerField("outliers", static_cast<std::int64_t>(t.outliers), pass),
          NumberField("lag1_autocorrelation", t.lagOneAutocorrelation, pass),
          NumberField("effective_count", t.effectiveCount, pass),
          NumberField("trend", r.trend, pass),
          NumberField("cpu_median", r.cpuSamplesNs.empty() ? std::nullopt : std::optional<double>(Median(r.cpuSamplesNs)), pass),
          IntegerField("contended", r.contended),
          NumberField("sample_ns_min", r.sampleMinNs),
          NumberField("sample_ns_median", r.sampleMedianNs),
          NumberField("ns_per_iteration", r.nanosecondsPerIteration),
          NumberField("ratio_to_double", ratio ? std::optional<double>(ratio->value) : std::nullopt),
          NumberField("ratio_to_double_low", ratio ? std::optional<double>(ratio->interval.low) : std::nullopt),
          NumberField("ratio_to_double_high", ratio ? std::optional<double>(ratio->interval.high) : std::nullopt),
          NumberField("cycles_per_iteration", r.cyclesPerIteration),
          NumberField("instructions_per_iteration", r.instructionsPerIteration)};
}

}  // namespace kluven::suite
