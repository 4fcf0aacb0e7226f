// CSV: a header row, then one row per arithmetic, the program, run and host
// repeated on every row so that rows from several runs can be joined. The
// columns are the JSON report's names flattened (report_fields.hpp); the
// samples, warnings and comparison are left out. Fields that hold a comma,
// quote or line end are quoted, quotes doubled; an absent figure is empty.
#include "suite/report.hpp"
#include "suite/report_fields.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

std::string Quoted(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::vector<Field> RowFields(const SuiteReport& report, const ArithmeticResult& result) {
  std::vector<Field> fields = ProgramFields(report);
  for (const auto& part : {ResultFields(result), RunFields(report), HostFields(report.host)}) {
    fields.insert(fields.end(), part.begin(), part.end());
  }
  return fields;
}

std::string Line(const std::vector<Field>& fields, bool header) {
  std::string line;
  for (const Field& field : fields) {
    if (!line.empty()) {
      line += ',';
    }
    line += Quoted(header ? FlatName(field) : field.text);
  }
  return line + '\n';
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
