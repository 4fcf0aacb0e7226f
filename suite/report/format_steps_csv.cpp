// The --steps report in CSV: a header row, then one row per arithmetic and
// step, the arithmetic's figures, the run and the host repeated on each, so
// that rows of several runs can be joined. The field names are the JSON's;
// an undefined figure (a share of an error of 0) is empty.
#include "suite/report/format_steps_csv.hpp"

#include "suite/report/host_fields.hpp"
#include "suite/report/steps_fields.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::vector<Field> RowFields(const StepsReport& report, const ArithmeticSteps& result, const StepFigures& figures) {
  std::vector<Field> fields = ArithmeticStepsFields(result);
  for (const auto& part : {StepFields(figures), StepsRunFields(report), BuildFields(report.host, "")}) {
    fields.insert(fields.end(), part.begin(), part.end());
  }
  return fields;
}

}  // namespace

std::string FormatStepsCsv(const StepsReport& report) {
  std::string text = CsvNames(RowFields(report, ArithmeticSteps{}, StepFigures{}));
  for (const ArithmeticSteps& r : report.results) {
    for (const StepFigures& f : r.steps) {
      text += CsvValues(RowFields(report, r, f));
    }
  }
  return text;
}

}  // namespace kluven::suite
