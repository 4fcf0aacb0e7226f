// The --steps report in JSON, with the field names of the CSV.
#include "suite/report/format_steps_json.hpp"

#include "suite/report/host_fields.hpp"
#include "suite/report/steps_fields.hpp"
#include "suite/report/text/json_text.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

using json::Array;
using json::kOneLine;
using json::Object;
using json::String;

std::string ResultObject(const ArithmeticSteps& r) {
  std::vector<std::string> steps;
  for (const StepFigures& f : r.steps) {
    steps.push_back(JsonObject(StepFields(f), kOneLine));
  }
  json::Members members = JsonMembers(ArithmeticStepsFields(r));
  members.emplace_back("steps", Array(steps, 3));
  return Object(members, 2);
}

}  // namespace

std::string FormatStepsJson(const StepsReport& report) {
  std::vector<std::string> results;
  for (const ArithmeticSteps& r : report.results) {
    results.push_back(ResultObject(r));
  }
  std::vector<std::string> notes;
  for (const StepNote& note : report.notes) {
    notes.push_back(Object({{"arithmetic", String(note.arithmetic)}, {"note", String(note.text)}}, kOneLine));
  }
  return Object({{"program", String("kluven_suite")},
                 {"version", String(report.version)},
                 {"mode", String("steps")},
                 {"host", JsonObject(BuildFields(report.host, ""), 1)},
                 {"run", JsonObject(StepsRunFields(report), kOneLine)},
                 {"results", Array(results, 1)},
                 {"notes", Array(notes, 1)}},
                0) +
         "\n";
}

}  // namespace kluven::suite
