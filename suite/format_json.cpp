// JSON in the schema of the README: strings escaped, numbers with 17
// significant digits, null where a figure is absent or not finite.
#include "suite/exact_number.hpp"
#include "suite/report.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {
namespace {

std::string String(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string Number(std::optional<double> x) { return x && std::isfinite(*x) ? ExactNumber(*x) : "null"; }

using Members = std::vector<std::pair<std::string, std::string>>;

constexpr int kOneLine = -1;

// An object of the members, each value already JSON: one member a line at
// nesting depth `depth`, or all on one line.
std::string Object(const Members& members, int depth) {
  const std::string indent = depth == kOneLine ? "" : std::string(2 * static_cast<std::size_t>(depth), ' ');
  const std::string open = depth == kOneLine ? "{" : "{\n" + indent + "  ";
  const std::string between = depth == kOneLine ? ", " : ",\n" + indent + "  ";
  const std::string close = depth == kOneLine ? "}" : "\n" + indent + "}";
  std::string text = open;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      text += between;
    }
    text += String(members[i].first);
    text += ": ";
    text += members[i].second;
  }
  text += close;
  return text;
}

std::string ResultObject(const ArithmeticResult& r) {
  const std::string passTimes = Object({{"min", Number(r.time.minimum)},
                                        {"median", Number(r.time.median)},
                                        {"mad", Number(r.time.medianAbsoluteDeviation)}},
                                       kOneLine);
  return Object({{"arithmetic", String(r.name)},
                 {"precision_bits", std::to_string(r.precisionBits)},
                 {"final_a", String(r.accuracy.finalA)},
                 {"error", Number(r.accuracy.error)},
                 {"relative_error", Number(r.accuracy.relativeError)},
                 {"bits_of_agreement", Number(r.accuracy.bitsOfAgreement)},
                 {"pass_ns", passTimes},
                 {"ns_per_iteration", Number(r.nanosecondsPerIteration)},
                 {"ratio_to_double", Number(r.ratioToDouble)}},
                2);
}

}  // namespace

std::string FormatJson(const SuiteReport& report) {
  const HostInfo& h = report.host;
  const std::string host = Object({{"processor", String(h.processor)},
                                   {"compiler", String(h.compiler)},
                                   {"build_type", String(h.buildType)},
                                   {"build_flags", String(h.buildFlags)},
                                   {"c_library", String(h.cLibrary)},
                                   {"date_utc", String(h.dateUtc)}},
                                  1);
  const std::string run = Object({{"iterations", std::to_string(report.iterations)},
                                  {"passes", std::to_string(report.passes)},
                                  {"warmup", std::to_string(report.warmup)}},
                                 kOneLine);
  std::string results = "[";
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    results += i == 0 ? "\n    " : ",\n    ";
    results += ResultObject(report.results[i]);
  }
  results += report.results.empty() ? "]" : "\n  ]";
  return Object({{"program", String("kluven_suite")},
                 {"version", String(report.version)},
                 {"host", host},
                 {"run", run},
                 {"results", results}},
                0) +
         "\n";
}

}  // namespace kluven::suite
