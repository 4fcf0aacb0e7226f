// A report's figures as named fields, the one list that its JSON and CSV
// both write: JSON nests a field's group as an object ("pass_ns":
// {"median": ...}), CSV joins group and name with '_' ("pass_ns_median"),
// so CSV columns and flattened JSON names are the same.
#pragma once

#include "suite/report/text/json_text.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

struct Field {
  std::string group;  // empty: a member of its own
  std::string name;
  std::string text;  // the value: a string's text, or a number's digits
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

// A CSV line of the fields' names, or of their values (empty where absent).
std::string CsvNames(const std::vector<Field>& fields);
std::string CsvValues(const std::vector<Field>& fields);

// The fields as JSON members; the fields of one group, which follow each
// other, become one object on one line under the group's name.
json::Members JsonMembers(const std::vector<Field>& fields);
// The fields as one object, their groups left out, at nesting depth `depth`.
std::string JsonObject(const std::vector<Field>& fields, int depth);

}  // namespace kluven::suite
