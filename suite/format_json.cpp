// JSON, schema_version 2 (the README has the schema): strings escaped,
// numbers with 17 significant digits, null where a figure is absent or not
// finite; every sample's time; the warnings as a list.
#include "suite/exact_number.hpp"
#include "suite/json_text.hpp"
#include "suite/report.hpp"
#include "suite/report_fields.hpp"

#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {
namespace {

std::string Value(const Field& field) {
  return field.isNull ? "null" : field.isString ? JsonString(field.text) : field.text;
}

// Fields as members; the fields of one group, which follow each other,
// become one object on one line under the group's name.
Members MembersOf(const std::vector<Field>& fields) {
  Members members;
  for (std::size_t i = 0; i < fields.size();) {
    if (fields[i].group.empty()) {
      members.emplace_back(fields[i].name, Value(fields[i]));
      ++i;
      continue;
    }
    Members group;
    const std::string& name = fields[i].group;
    for (; i < fields.size() && fields[i].group == name; ++i) {
      group.emplace_back(fields[i].name, Value(fields[i]));
    }
    members.emplace_back(name, JsonObject(group, kOneLine));
  }
  return members;
}

// A group's fields as an object of its own, a member a line.
std::string GroupObject(const std::vector<Field>& fields, int depth) {
  Members members;
  for (const Field& field : fields) {
    members.emplace_back(field.name, Value(field));
  }
  return JsonObject(members, depth);
}

std::string ResultObject(const ArithmeticResult& r) {
  Members members = MembersOf(ResultFields(r));
  members.emplace_back("samples_ns", JsonNumbers(r.samplesNs));
  return JsonObject(members, 2);
}

std::string WarningObject(const Warning& w) {
  return JsonObject({{"kind", JsonString(KindName(w.kind))}, {"figure", JsonString(w.figure)}, {"advice", JsonString(w.advice)}},
                kOneLine);
}

std::string ComparisonObject(const Comparison& c) {
  return JsonObject({{"arithmetic", JsonString(c.name)},
                 {"baseline_median_ns", ExactNumber(c.baselineMedianNs)},
                 {"median_ns", ExactNumber(c.medianNs)},
                 {"change", ExactNumber(c.change)},
                 {"change_low", ExactNumber(c.changeInterval.low)},
                 {"change_high", ExactNumber(c.changeInterval.high)},
                 {"verdict", JsonString(VerdictText(c.verdict))}},
                kOneLine);
}

}  // namespace

std::string FormatJson(const SuiteReport& report) {
  Members members = MembersOf(ProgramFields(report));
  members.emplace_back("host", GroupObject(HostFields(report.host), 1));
  members.emplace_back("run", GroupObject(RunFields(report), 1));
  std::vector<std::string> items;
  for (const Warning& w : report.warnings) {
    items.push_back(WarningObject(w));
  }
  members.emplace_back("warnings", JsonArray(items, 1));
  items.clear();
  for (const ArithmeticResult& r : report.results) {
    items.push_back(ResultObject(r));
  }
  members.emplace_back("results", JsonArray(items, 1));
  if (!report.baseline.empty()) {
    items.clear();
    for (const Comparison& c : report.comparisons) {
      items.push_back(ComparisonObject(c));
    }
    members.emplace_back("comparison", JsonObject({{"baseline", JsonString(report.baseline)}, {"results", JsonArray(items, 2)}}, 1));
  }
  return JsonObject(members, 0) + "\n";
}

}  // namespace kluven::suite
