/*
 * Turns a suite report into lists of named fields whose values are already text, with flags that
 * tell a writer whether a value is a string or absent. The small builders at the top each make one
 * Field from one typed value; the list functions below them call these in a fixed order, which is
 * the order a writer receives. No state is shared between the lists, so they can be built in any
 * order. Renaming, moving or dropping a field here changes the formats written from these lists.
 */
#include "suite/report/report_fields.hpp"

#include "suite/arithmetics/exact_number.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace kluven::suite {

// An empty text still counts as present: the field stays a string and is not null.
Field TextField(std::string name, std::string text, std::string group) {
  return {std::move(group), std::move(name), std::move(text), true, false};
}

// A missing text gives isString false and isNull true, which keeps it apart from a text that is
// present but empty.
Field OptionalTextField(std::string name, std::optional<std::string> text, std::string group) {
  return {std::move(group), std::move(name), text.value_or(""), text.has_value(), !text};
}

// Infinity and NaN are treated like a missing number, since JSON has no literal for them. The test
// of x comes first so that an empty optional is not dereferenced.
Field NumberField(std::string name, std::optional<double> x, std::string group) {
  const bool absent = !x || !std::isfinite(*x);
  return {std::move(group), std::move(name), absent ? "" : ExactNumber(*x), false, absent};
}

// Takes a signed 64-bit value, so an unsigned one above 9223372036854775807 does not fit;
// RunFields works around this for the seed.
Field IntegerField(std::string name, std::optional<std::int64_t> n, std::string group) {
  return {std::move(group), std::move(name), n ? std::to_string(*n) : "", false, !n};
}

// The words go out with isString false, so that JSON can write them as bare literals without
// quotes.
Field BooleanField(std::string name, std::optional<bool> b, std::string group) {
  return {std::move(group), std::move(name), b ? (*b ? "true" : "false") : "", false, !b};
}

// A field without a group keeps its plain name, with no leading '_'.
std::string FlatName(const Field& field) { return field.group.empty() ? field.name : field.group + "_" + field.name; }

std::vector<Field> ProgramFields(const SuiteReport& report) {
  return {IntegerField("schema_version", kSchemaVersion), TextField("program", "kluven_suite"),
          TextField("version", report.version)};
}

std::vector<Field> RunFields(const SuiteReport& report) {
  const std::string run = "run";
  // The zero only supplies the name, the group and the flags of a present number. The text is
  // replaced next, because a seed of 18446744073709551615 would turn into -1 on its way through
  // IntegerField.
  Field seed = IntegerField("seed", 0, run);
  seed.text = std::to_string(report.seed);  // all 64 bits
  // Both counter fields come from the same text: an empty reason gives counters true and a null
  // counters_unavailable, any other gives false and the reason, so the two cannot contradict each
  // other.
  std::vector<Field> fields = {IntegerField("iterations", report.iterations, run),
          IntegerField("passes", report.passes, run),
          IntegerField("warmup", report.warmup, run),
          IntegerField("rounds", report.rounds, run),
          IntegerField("processors", report.processors, run),
          NumberField("min_time_s", report.minTimeSeconds, run),
          NumberField("min_sample_ns", report.minSampleNs, run),
          BooleanField("equal_samples", report.equalSamples, run),
          NumberField("clock_resolution_ns", report.clockResolutionNs, run),
          IntegerField("clock_steps_back", report.clockStepsBack, run),
          seed,
          BooleanField("counters", report.countersUnavailable.empty(), run),
          OptionalTextField("counters_unavailable",
                            report.countersUnavailable.empty() ? std::nullopt
                                                               : std::optional<std::string>(report.countersUnavailable),
                            run)};
  // Present only when there are plugins, so this list's length varies between reports; adding it
  // last leaves the positions of the run fields before it unchanged.
  if (const std::string plugins = PluginList(report, "="); !plugins.empty()) {
    fields.push_back(TextField("plugins", plugins, run));
  }
  return fields;
}

// Of the texts here only the governor can become null; another text that is empty goes out as an
// empty string.
std::vector<Field> HostFields(const HostInfo& h) {
  const std::string host = "host";
  return {TextField("processor", h.processor, host),
          TextField("compiler", h.compiler, host),
          TextField("build_type", h.buildType, host),
          TextField("build_flags", h.buildFlags, host),
          TextField("c_library", h.cLibrary, host),
          TextField("date_utc", h.dateUtc, host),
          TextField("name", h.hostName, host),
          TextField("kernel", h.kernel, host),
          IntegerField("online_processors", h.onlineProcessors, host),
          TextField("affinity", h.affinity, host),
          IntegerField("affinity_count", h.affinityCount, host),
          OptionalTextField("governor", h.governor, host),
          NumberField("mhz", h.megahertz, host),
          NumberField("load_1min", h.load1, host),
          NumberField("load_5min", h.load5, host),
          NumberField("load_15min", h.load15, host),
          BooleanField("hypervisor", h.hypervisor, host)};
}

// Gives the same fields in the same order for each result, absent figures included, so that rows
// of different arithmetics line up under one header.
std::vector<Field> ResultFields(const ArithmeticResult& r) {
  const std::string pass = "pass_ns";
  const SampleStatistics& t = r.time;
  // Without a ratio, the value and both ends of its interval become null together. The
  // conditionals below name std::optional<double> because a double and std::nullopt have no common
  // type.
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
          NumberField("ns_per_iteration", r.nanosecondsPerIteration),
          NumberField("ratio_to_double", ratio ? std::optional<double>(ratio->value) : std::nullopt),
          NumberField("ratio_to_double_low", ratio ? std::optional<double>(ratio->interval.low) : std::nullopt),
          NumberField("ratio_to_double_high", ratio ? std::optional<double>(ratio->interval.high) : std::nullopt),
          NumberField("cycles_per_iteration", r.cyclesPerIteration),
          NumberField("instructions_per_iteration", r.instructionsPerIteration)};
}

}  // namespace kluven::suite
