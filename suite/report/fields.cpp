/*
 * Turns a report's figures into Field values and writes lists of them as CSV lines or JSON. The
 * builder functions settle a value's text once, together with whether it is a string or absent, so
 * the writers need no knowledge of the original type. CSV takes that text as it stands, while JSON
 * passes it through JsonValue to quote it or replace it with null. Order matters throughout: names
 * and values line up by position, and JSON groups form from neighbouring fields.
 */
#include "suite/report/fields.hpp"

#include "suite/arithmetics/exact_number.hpp"
#include "suite/report/text/csv_text.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace kluven::suite {

Field TextField(std::string name, std::string text, std::string group) {
  return {std::move(group), std::move(name), std::move(text), true, false};
}

Field OptionalTextField(std::string name, std::optional<std::string> text, std::string group) {
  // The text is copied, not moved, because the two flags after it still read the optional.
  return {std::move(group), std::move(name), text.value_or(""), text.has_value(), !text};
}

Field NumberField(std::string name, std::optional<double> x, std::string group) {
  // JSON has no NaN or infinity, so both are treated like a missing figure.
  const bool absent = !x || !std::isfinite(*x);
  return {std::move(group), std::move(name), absent ? "" : ExactNumber(*x), false, absent};
}

Field IntegerField(std::string name, std::optional<std::int64_t> n, std::string group) {
  return {std::move(group), std::move(name), n ? std::to_string(*n) : "", false, !n};
}

Field BooleanField(std::string name, std::optional<bool> b, std::string group) {
  return {std::move(group), std::move(name), b ? (*b ? "true" : "false") : "", false, !b};
}

std::string FlatName(const Field& field) { return field.group.empty() ? field.name : field.group + "_" + field.name; }

std::string CsvNames(const std::vector<Field>& fields) {
  std::vector<std::string> names;
  for (const Field& field : fields) {
    names.push_back(FlatName(field));
  }
  return csv::Line(names);
}

std::string CsvValues(const std::vector<Field>& fields) {
  std::vector<std::string> values;
  for (const Field& field : fields) {
    values.push_back(field.text);
  }
  return csv::Line(values);
}

namespace {

std::string JsonValue(const Field& field) {
  // Null is tested first because an absent field has empty text, which is no JSON value. Numbers
  // and booleans already hold their literal.
  return field.isNull ? "null" : field.isString ? json::String(field.text) : field.text;
}

}  // namespace

json::Members JsonMembers(const std::vector<Field>& fields) {
  json::Members members;
  // The header has no increment because a group consumes several fields: a, g.x, g.y, b become the
  // three members a, g and b.
  for (std::size_t i = 0; i < fields.size();) {
    if (fields[i].group.empty()) {
      members.emplace_back(fields[i].name, JsonValue(fields[i]));
      ++i;
      continue;
    }
    json::Members group;
    const std::string& name = fields[i].group;
    // Starts at the field that named the group, so it advances at least once. Fields of one group
    // that are not adjacent would yield two members of the same name.
    for (; i < fields.size() && fields[i].group == name; ++i) {
      group.emplace_back(fields[i].name, JsonValue(fields[i]));
    }
    members.emplace_back(name, json::Object(group, json::kOneLine));
  }
  return members;
}

// With groups dropped, names must be unique across the whole list or the object repeats a key.
std::string JsonObject(const std::vector<Field>& fields, int depth) {
  json::Members members;
  for (const Field& field : fields) {
    members.emplace_back(field.name, JsonValue(field));
  }
  return json::Object(members, depth);
}

}  // namespace kluven::suite
