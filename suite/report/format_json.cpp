// JSON, schema_version 2 (docs/suite.md has the schema): strings escaped,
// numbers with 17 significant digits, null where a figure is absent or not
// finite; every sample's time; the warnings as a list.
//
// The --steps report in JSON, with the field names of the CSV.
#include "suite/report/format_json.hpp"
#include "suite/measure/saved_report.hpp"
#include "suite/measure/warnings.hpp"
#include "suite/report/host_fields.hpp"
#include "suite/report/report.hpp"
#include "suite/report/steps_fields.hpp"
#include "suite/report/text/json_text.hpp"
#include "suite/report/timing_fields.hpp"

#include <string>
#include <utility>
#include <vector>

namespace kluven::suite {
namespace {

// The figures come from ResultFields, and the two sample lists are appended after them. The 2 is
// the nesting level: the document is 0, its results array 1, this object 2.
std::string ResultObject(const ArithmeticResult& r) {
  json::Members members = JsonMembers(ResultFields(r));
  members.emplace_back("samples_ns", json::Numbers(r.samplesNs));
  members.emplace_back("cpu_samples_ns", json::Numbers(r.cpuSamplesNs));
  return json::Object(members, 2);
}

std::string WarningObject(const Warning& w) {
  return json::Object({{"kind", json::String(KindName(w.kind))},
                       {"figure", json::String(w.figure)},
                       {"advice", json::String(w.advice)}},
                      json::kOneLine);
}

// A member's value must already be JSON text: strings go through json::String, figures through
// json::Number, and the process counts are inserted as std::to_string gives them. The interval is
// flattened into change_low and change_high.
std::string ComparisonObject(const Comparison& c) {
  return json::Object({{"arithmetic", json::String(c.name)},
                       {"baseline_median_ns", json::Number(c.baselineMedianNs)},
                       {"median_ns", json::Number(c.medianNs)},
                       {"change", json::Number(c.change)},
                       {"change_low", json::Number(c.changeInterval.low)},
                       {"change_high", json::Number(c.changeInterval.high)},
                       {"noise_threshold", json::Number(c.noiseThreshold)},
                       {"baseline_processes", std::to_string(c.baselineProcesses)},
                       {"processes", std::to_string(c.processes)},
                       {"interval_from", json::String(c.intervalFrom)},
                       {"verdict", json::String(VerdictText(c.verdict))}},
                      json::kOneLine);
}

using json::Array;
using json::kOneLine;
using json::Object;
using json::String;

// Each step is rendered to one line first, then the finished list is appended after the
// arithmetic's own fields. The array takes level 3 because it sits inside an object at level 2.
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

std::string FormatJson(const SuiteReport& report) {
  json::Members members = JsonMembers(ProgramFields(report));
  members.emplace_back("host", JsonObject(HostFields(report.host, "host"), 1));
  members.emplace_back("run", JsonObject(RunFields(report), 1));
  // json::Numbers takes doubles, so the rounds are copied into a temporary vector; whole numbers
  // up to 2^53 stay exact.
  members.emplace_back("processes", json::Numbers(std::vector<double>(report.processRounds.begin(), report.processRounds.end())));
  std::vector<std::string> items;
  for (const Warning& w : report.warnings) {
    items.push_back(WarningObject(w));
  }
  members.emplace_back("warnings", json::Array(items, 1));
  // The same buffer serves warnings, results and comparisons. It must be emptied once an array is
  // built, or the results would begin with the warning objects.
  items.clear();
  for (const ArithmeticResult& r : report.results) {
    items.push_back(ResultObject(r));
  }
  members.emplace_back("results", json::Array(items, 1));
  // The comparison member is left out altogether without a baseline, so a reader must expect the
  // key to be missing. With a baseline but no comparisons it is still written, with an empty
  // results list.
  if (!report.baseline.empty()) {
    items.clear();
    for (const Comparison& c : report.comparisons) {
      items.push_back(ComparisonObject(c));
    }
    // headToHead goes in as a bare true or false; json::String would make it a quoted string.
    members.emplace_back("comparison", json::Object({{"baseline", json::String(report.baseline)},
                                                     {"baseline_build", json::String(report.baselineBuild)},
                                                     {"build", json::String(BuildText(report))},
                                                     {"head_to_head", report.headToHead ? "true" : "false"},
                                                     {"results", json::Array(items, 2)}},
                                                    1));
  }
  return json::Object(members, 0) + "\n";
}

// Unlike the timing report, the host here holds only BuildFields, and results and notes are
// written even when empty. An arithmetic with three steps gives one results entry whose steps
// array has three one-line objects.
std::string FormatJson(const StepsReport& report) {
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
