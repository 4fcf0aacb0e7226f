// CSV: a header row, then one row per arithmetic, the program, run and host
// repeated on every row so that rows from several runs can be joined. The
// columns are the JSON report's names flattened (fields.hpp); the
// samples, warnings and comparison are left out. Fields that hold a comma,
// quote or line end are quoted, quotes doubled; an absent figure is empty.
//
// The --steps report in CSV: a header row, then one row per arithmetic and
// step, the arithmetic's figures, the run and the host repeated on each, so
// that rows of several runs can be joined. The field names are the JSON's;
// an undefined figure (a share of an error of 0) is empty.
#include "suite/report/format_csv.hpp"

#include "suite/report/host_fields.hpp"
#include "suite/report/steps_fields.hpp"
#include "suite/report/timing_fields.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::vector<Field> RowFields(const SuiteReport& report, const ArithmeticResult& result) {
  std::vector<Field> fields = ProgramFields(report);
  for (const auto& part : {ResultFields(result), RunFields(report), HostFields(report.host, "host")}) {
    fields.insert(fields.end(), part.begin(), part.end());
  }
  return fields;
}

std::vector<Field> RowFields(const StepsReport& report, const ArithmeticSteps& result, const StepFigures& figures) {
  std::vector<Field> fields = ArithmeticStepsFields(result);
  for (const auto& part : {StepFields(figures), StepsRunFields(report), BuildFields(report.host, "")}) {
    fields.insert(fields.end(), part.begin(), part.end());
  }
  return fields;
}

}  // namespace

std::string FormatCsv(const SuiteReport& report) {
  const ArithmeticResult none;
  std::string text = CsvNames(RowFields(report, none));
  for (const ArithmeticResult& result : report.results) {
    text += CsvValues(RowFields(report, result));
  }
  return text;
}

std::string FormatCsv(const StepsReport& report) {
  std::string text = CsvNames(RowFields(report, ArithmeticSteps{}, StepFigures{}));
  for (const ArithmeticSteps& r : report.results) {
    for (const StepFigures& f : r.steps) {
      text += CsvValues(RowFields(report, r, f));
    }
  }
  return text;
}

}  // namespace kluven::suite
