// JSON, schema_version 2 (the README has the schema): strings escaped,
// numbers with 17 significant digits, null where a figure is absent or not
// finite; every sample's time; the warnings as a list.
#include "suite/report/format_json.hpp"
#include "suite/measure/warnings.hpp"
#include "suite/report/report.hpp"
#include "suite/report/report_fields.hpp"
#include "suite/report/text/json_text.hpp"

#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {
namespace {

std::string Value(const Field& field) {
  return field.isNull ? "null" : field.isString ? json::String(field.text) : field.text;
}

// Fields as members; the fields of one group, which follow each other,
// become one object on one line under the group's name.
json::Members MembersOf(const std::vector<Field>& fields) {
  json::Members members;
  for (std::size_t i = 0; i < fields.size();) {
    if (fields[i].group.empty()) {
      members.emplace_back(fields[i].name, Value(fields[i]));
      ++i;
      continue;
    }
    json::Members group;
    const std::string& name = fields[i].group;
    for (; i < fields.size() && fields[i].group == name; ++i) {
      group.emplace_back(fields[i].name, Value(fields[i]));
    }
    members.emplace_back(name, json::Object(group, json::kOneLine));
  }
  return members;
}

// A group's fields as an object of its own, a member a line.
std::string GroupObject(const std::vector<Field>& fields, int depth) {
  json::Members members;
  for (const Field& field : fields) {
    members.emplace_back(field.name, Value(field));
  }
  return json::Object(members, depth);
}

std::string ResultObject(const ArithmeticResult& r) {
  json::Members members = MembersOf(ResultFields(r));
  members.emplace_back("samples_ns", json::Numbers(r.samplesNs));
  return json::Object(members, 2);
}

std::string WarningObject(const Warning& w) {
  return json::Object({{"kind", json::String(KindName(w.kind))}, {"figure", json::String(w.figure)}, {"advice", json::String(w.advice)}},
                json::kOneLine);
}

std::string ComparisonObject(const Comparison& c) {
  return json::Object({{"arithmetic", json::String(c.name)},
                 {"baseline_median_ns", json::Number(c.baselineMedianNs)},
                 {"median_ns", json::Number(c.medianNs)},
                 {"change", json::Number(c.change)},
                 {"change_low", json::Number(c.changeInterval.low)},
                 {"change_high", json::Number(c.changeInterval.high)},
                 {"verdict", json::String(VerdictText(c.verdict))}},
                json::kOneLine);
}

}  // namespace

std::string FormatJson(const SuiteReport& report) {
  json::Members members = MembersOf(ProgramFields(report));
  members.emplace_back("host", GroupObject(HostFields(report.host), 1));
  members.emplace_back("run", GroupObject(RunFields(report), 1));
  std::vector<std::string> items;
  for (const Warning& w : report.warnings) {
    items.push_back(WarningObject(w));
  }
  members.emplace_back("warnings", json::Array(items, 1));
  items.clear();
  for (const ArithmeticResult& r : report.results) {
    items.push_back(ResultObject(r));
  }
  members.emplace_back("results", json::Array(items, 1));
  if (!report.baseline.empty()) {
    items.clear();
    for (const Comparison& c : report.comparisons) {
      items.push_back(ComparisonObject(c));
    }
    members.emplace_back("comparison", json::Object({{"baseline", json::String(report.baseline)}, {"results", json::Array(items, 2)}}, 1));
  }
  return json::Object(members, 0) + "\n";
}

}  // namespace kluven::suite
