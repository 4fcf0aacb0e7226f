/*
 * Turns a finished SuiteReport into labelled lines and rows of text cells, measuring nothing
 * itself. Each table function starts with a header row and adds a row per result or comparison, so
 * a column has to be added to both at the same position. Times and their intervals go through
 * Time, which brings nanoseconds to the report's unit with decimals to suit it. An empty
 * countersUnavailable means that the counters were read; the counters line and the counter columns
 * both follow it.
 */
#include "suite/report/timing_rows.hpp"

#include "suite/base/number_text.hpp"
#include "suite/measure/saved_report.hpp"
#include "suite/report/report.hpp"

#include <optional>
#include <string>

namespace kluven::suite {
namespace {

// Decimals that show a tenth of a nanosecond in every unit but seconds.
int DecimalsFor(TimeUnit unit) {
  // The last digit printed is worth 0.1 ns in nanoseconds, 10 ns in microseconds, 100 ns in
  // milliseconds and 1 microsecond in seconds.
  switch (unit) {
    case TimeUnit::Nanoseconds:
      return 1;
    case TimeUnit::Milliseconds:
      return 4;
    case TimeUnit::Seconds:
      return 6;
    // Leaves the switch for the shared return, which also gives a value outside the cases two
    // decimals.
    case TimeUnit::Microseconds:
      break;
  }
  return 2;
}

// The `*` in the format takes the decimals as an int argument before the value: 1234.56 ns in
// microseconds gives "1.23".
std::string Time(double nanoseconds, TimeUnit unit) {
  return Printed("%.*f", DecimalsFor(unit), InUnit(nanoseconds, unit));
}

std::string Bracketed(const std::string& low, const std::string& high) { return "[" + low + ", " + high + "]"; }

std::string Percent(double fraction) { return Printed("%+.1f %%", 100 * fraction); }

// `format` must take exactly one double. The dash keeps the cell in place when there is no value.
std::string Optional(const std::optional<double>& x, const char* format) { return x ? Printed(format, *x) : "-"; }

}  // namespace

// Processes and processors are mentioned only when there is more than one, so a plain run reads
// "2500 iterations from 1, 15 rounds after 3 warm-up passes, seed 7".
std::string RunSummary(const SuiteReport& report) {
  return std::to_string(report.plan.iterations) + " iterations from 1, " + std::to_string(report.rounds) + " rounds" +
         (report.processRounds.size() > 1 ? " in " + std::to_string(report.processRounds.size()) + " processes" : "") +
         (report.processors > 1 ? " over " + std::to_string(report.processors) + " processors in turn" : "") +
         " after " + std::to_string(report.plan.warmupPasses) + " warm-up passes, seed " + std::to_string(report.seed);
}

LabelledLines HostAndTimingLines(const SuiteReport& report) {
  // The clock resolution stays in whole nanoseconds whatever the report's unit; only the least
  // sample time is converted.
  std::string timing = "clock resolution " + Printed("%.0f", report.clockResolutionNs) + " ns, samples of at least " +
                       Time(report.minSampleNs, report.timeUnit) + " " + UnitName(report.timeUnit) +
                       (report.equalSamples ? ", each as long as the longest arithmetic's" : "");
  // A minimum time of 0 sets no lower limit on the rounds, so the phrase is dropped.
  timing += report.plan.minTimeSeconds > 0 ? Printed(", rounds for at least %g s", report.plan.minTimeSeconds) : "";
  const std::string counters = report.countersUnavailable.empty() ? "cycles and instructions (user space)"
                                                                  : "none: " + report.countersUnavailable;
  LabelledLines lines = HostLines(report.host);
  lines.insert(lines.end(), {{"timing", timing}, {"counters", counters}});
  // The line appears only when PluginList has something to name.
  if (const std::string plugins = PluginList(report, " from "); !plugins.empty()) {
    lines.emplace_back("plugins", plugins + ", through the plugin interface");
  }
  return lines;
}

Rows AccuracyRows(const SuiteReport& report) {
  Rows rows = {{"arithmetic", "bits", "final A", "A - (N+1)", "relative", "agreeing bits"}};
  for (const ArithmeticResult& r : report.results) {
    rows.push_back({r.name, std::to_string(r.precisionBits), r.accuracy.finalA, Printed("%.3e", r.accuracy.error),
                    Printed("%.3e", r.accuracy.relativeError), Printed("%.1f", r.accuracy.bitsOfAgreement)});
  }
  return rows;
}

Rows TimeRows(const SuiteReport& report) {
  const TimeUnit unit = report.timeUnit;
  const std::string u = std::string(" ") + UnitName(unit);
  // Decides the header and each row alike; testing it differently in the two places would leave
  // rows wider or narrower than their header.
  const bool counted = report.countersUnavailable.empty();
  Rows rows = {{"arithmetic", "batch", "min" + u, "median" + u, "95 % interval", "mean" + u, "sd" + u, "MAD" + u,
                "max" + u, "outliers", "sample ms min/median", "contended", "ns/iter", "x double", "95 % interval"}};
  if (counted) {
    rows.front().insert(rows.front().end(), {"cycles/iter", "instr/iter"});
  }
  for (const ArithmeticResult& r : report.results) {
    const SampleStatistics& t = r.time;
    const std::optional<RatioEstimate>& ratio = r.ratioToDouble;
    // Same order as the header. Sample times are shown in milliseconds whatever the unit (2500000
    // ns gives "2.500"), and a missing ratio puts a dash in both of its columns.
    std::vector<std::string> row = {
        r.name,
        std::to_string(r.batch),
        Time(t.minimum, unit),
        Time(t.median, unit),
        Bracketed(Time(t.medianInterval.low, unit), Time(t.medianInterval.high, unit)),
        Time(t.mean, unit),
        Time(t.standardDeviation, unit),
        Time(t.medianAbsoluteDeviation, unit),
        Time(t.maximum, unit),
        std::to_string(t.outliers),
        Printed("%.3f", r.sampleMinNs * 1e-6) + "/" + Printed("%.3f", r.sampleMedianNs * 1e-6),
        r.cpuSamplesNs.empty() ? "-" : std::to_string(r.contended),
        Printed("%.1f", r.nanosecondsPerIteration),
        ratio ? Printed("%.3f", ratio->value) : "-",
        ratio ? Bracketed(Printed("%.3f", ratio->interval.low), Printed("%.3f", ratio->interval.high)) : "-"};
    if (counted) {
      // One arithmetic may lack a count even when counters were available, and then gets a dash
      // rather than a shorter row.
      row.push_back(Optional(r.cyclesPerIteration, "%.1f"));
      row.push_back(Optional(r.instructionsPerIteration, "%.1f"));
    }
    rows.push_back(row);
  }
  return rows;
}

Rows ComparisonRows(const SuiteReport& report) {
  // Without a baseline not even the header is returned, so a caller can test the rows for
  // emptiness.
  if (report.baseline.empty()) {
    return {};
  }
  const TimeUnit unit = report.timeUnit;
  const std::string u = std::string(" ") + UnitName(unit);
  Rows rows = {{"arithmetic", "baseline median" + u, "median" + u, "change", "95 % interval", "verdict", "threshold",
                "interval from"}};
  for (const Comparison& c : report.comparisons) {
    // The change, its interval and the threshold are fractions; the threshold is printed without a
    // sign, 0.02 as "2.0 %".
    rows.push_back({c.name, Time(c.baselineMedianNs, unit), Time(c.medianNs, unit), Percent(c.change),
                    Bracketed(Percent(c.changeInterval.low), Percent(c.changeInterval.high)), VerdictText(c.verdict),
                    Printed("%.1f %%", 100 * c.noiseThreshold), c.intervalFrom});
  }
  return rows;
}

std::string ComparedWith(const SuiteReport& report) {
  return report.baseline + (report.headToHead ? ", head to head" : "") + " (" + report.baselineBuild + "; this run " +
         BuildText(report) + ")";
}

}  // namespace kluven::suite
