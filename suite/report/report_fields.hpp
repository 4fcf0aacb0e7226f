// The report's figures as named fields, the one list that both the JSON and
// the CSV formats write: JSON nests a field's group as an object ("pass_ns":
// {"median": ...}), CSV joins group and name with '_' ("pass_ns_median"),
// so CSV columns and flattened JSON names are the same.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

struct Field {
  std::string group;  // empty: a member of its own
  std::string name;
  std::string text;   // the value: a string's text, or a number's digits
  bool isString = false;
  bool isNull = false;  // absent or not finite
};

Field TextField(std::string name, std::string text, std::string group = "");
Field OptionalTextField(std::string name, std::optional<std::string> text, std::string group = "");
Field NumberField(std::string name, std::optional<double> x, std::string group = "");
Field IntegerField(std::string name, std::optional<std::int64_t> n, std::string group = "");
Field BooleanField(std::string name, std::optional<bool> b, std::string group = "");

// The name CSV gives the field.
std::string FlatName(const Field& field);

std::vector<Field> ProgramFields(const SuiteReport& report);  // schema_version, program, version
std::vector<Field> RunFields(const SuiteReport& report);      // the group "run"
std::vector<Field> HostFields(const HostInfo& host);           // the group "host"
std::vector<Field> ResultFields(const ArithmeticResult& result);

}  // namespace kluven::suite
