// The aligned table for people: the run and host first, then one row per
// arithmetic; names left-aligned, figures right-aligned.
#include "suite/report.hpp"
#include "suite/text_columns.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::string Microseconds(double nanoseconds) { return Printed("%.2f", nanoseconds / 1000); }

std::vector<std::string> RowOf(const ArithmeticResult& result) {
  return {result.name,
          std::to_string(result.precisionBits),
          result.accuracy.finalA,
          Printed("%.3e", result.accuracy.error),
          Printed("%.3e", result.accuracy.relativeError),
          Printed("%.1f", result.accuracy.bitsOfAgreement),
          Microseconds(result.time.minimum),
          Microseconds(result.time.median),
          Microseconds(result.time.medianAbsoluteDeviation),
          Printed("%.1f", result.nanosecondsPerIteration),
          result.ratioToDouble ? Printed("%.2f", *result.ratioToDouble) : "-"};
}

}  // namespace

std::string FormatTable(const SuiteReport& report) {
  std::string text = "kluven_suite " + report.version + ": " + std::to_string(report.iterations) +
                     " iterations from 1, " + std::to_string(report.passes) + " timed passes after " +
                     std::to_string(report.warmup) + " warm-up passes\n";
  text += "processor  " + report.host.processor + "\n";
  text += "compiler   " + report.host.compiler + "\n";
  text += "build      " + report.host.buildType + ", flags " + report.host.buildFlags + "\n";
  text += "C library  " + report.host.cLibrary + "\n";
  text += "date       " + report.host.dateUtc + "\n\n";
  std::vector<std::vector<std::string>> rows = {{"arithmetic", "bits", "final A", "A - (N+1)", "relative",
                                                 "agreeing bits", "min us", "median us", "MAD us", "ns/iter",
                                                 "x double"}};
  for (const ArithmeticResult& result : report.results) {
    rows.push_back(RowOf(result));
  }
  return text + ColumnText(rows, "l");
}

}  // namespace kluven::suite
