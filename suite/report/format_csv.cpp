// CSV: a header row, then one row per arithmetic, the program, run and host
// repeated on every row so that rows from several runs can be joined. The
// columns are the JSON report's names flattened (report_fields.hpp); the
// samples, warnings and comparison are left out. Fields that hold a comma,
// quote or line end are quoted, quotes doubled; an absent figure is empty.
#include "suite/report/format_csv.hpp"
#include "suite/report/report_fields.hpp"
#include "suite/report/text/csv_text.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::vector<Field> RowFields(const SuiteReport& report, const ArithmeticResult& result) {
  std::vector<Field> fields = ProgramFields(report);
  for (const auto& part : {ResultFields(result), RunFields(report), HostFields(report.host)}) {
    fields.insert(fields.end(), part.begin(), part.end());
  }
  return fields;
}

std::string Line(const std::vector<Field>& fields, bool header) {
  std::vector<std::string> cells;
  for (const Field& field : fields) {
    cells.push_back(header ? FlatName(field) : field.text);
  }
  return csv::Line(cells);
}

}  // namespace

std::string FormatCsv(const SuiteReport& report) {
  const ArithmeticResult none;
  std::string text = Line(RowFields(report, none), true);
  for (const ArithmeticResult& result : report.results) {
    text += Line(RowFields(report, result), false);
  }
  return text;
}

}  // namespace kluven::suite
