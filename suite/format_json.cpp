// JSON in the schema of the README: strings escaped, numbers with 17
// significant digits, null where a figure is absent or not finite.
#include "suite/json_text.hpp"
#include "suite/report.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {
namespace {

using json::kOneLine;
using json::Number;
using json::Object;
using json::String;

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
  const std::string host = json::HostObject(report.host, 1);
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
