// CSV: a header row, then one row per arithmetic, the run and host repeated
// on every row so that rows from several runs can be joined. Fields that
// hold a comma, quote or line end are quoted, quotes doubled.
#include "suite/csv_text.hpp"
#include "suite/exact_number.hpp"
#include "suite/report.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
using csv::Line;

std::string FormatCsv(const SuiteReport& report) {
  std::string text = Line({"arithmetic", "precision_bits", "final_a", "error", "relative_error",
                           "bits_of_agreement", "min_ns", "median_ns", "mad_ns", "ns_per_iteration",
                           "ratio_to_double", "iterations", "passes", "warmup", "processor", "compiler",
                           "build_type", "build_flags", "c_library", "date_utc"});
  for (const ArithmeticResult& r : report.results) {
    text += Line({r.name, std::to_string(r.precisionBits), r.accuracy.finalA, ExactNumber(r.accuracy.error),
                  ExactNumber(r.accuracy.relativeError), ExactNumber(r.accuracy.bitsOfAgreement),
                  ExactNumber(r.time.minimum), ExactNumber(r.time.median),
                  ExactNumber(r.time.medianAbsoluteDeviation), ExactNumber(r.nanosecondsPerIteration),
                  r.ratioToDouble ? ExactNumber(*r.ratioToDouble) : "", std::to_string(report.iterations),
                  std::to_string(report.passes), std::to_string(report.warmup), report.host.processor,
                  report.host.compiler, report.host.buildType, report.host.buildFlags, report.host.cLibrary,
                  report.host.dateUtc});
  }
  return text;
}

}  // namespace kluven::suite
