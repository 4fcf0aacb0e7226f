// The aligned table for people: the run and host first, then one row per
// arithmetic; names left-aligned, figures right-aligned.
#include "suite/report.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::string Printed(const char* format, double x) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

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

// The columns joined with two spaces, each padded to its widest cell; the
// first column is left-aligned, the others right-aligned.
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      widths[c] = std::max(widths[c], row[c].size());
    }
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string padding(widths[c] - row[c].size(), ' ');
      line += c == 0 ? row[c] + padding : "  " + padding + row[c];
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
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
  return text + AlignedRows(rows);
}

}  // namespace kluven::suite
