// The --steps report in JSON, with the field names of the CSV.
#include "suite/report/format_steps_json.hpp"
#include "suite/report/text/json_text.hpp"
#include "suite/steps/steps_report.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

using json::Array;
using json::kOneLine;
using json::Number;
using json::Object;
using json::String;

// The iteration is written with std::to_string, while the measured figures go through
// json::Number, since a share is undefined when the final error is 0. worstInput is already text
// and stays a string, so a JSON reader does not round its digits.
std::string StepObject(const StepFigures& f) {
  return Object({{"step", String(StepName(f.step))},
                 {"max_ulp", Number(f.maxUlp)},
                 {"mean_ulp", Number(f.meanUlp)},
                 {"correctly_rounded", Number(f.correctlyRounded)},
                 {"worst_iteration", std::to_string(f.worstIteration)},
                 {"worst_input", String(f.worstInput)},
                 {"worst_ulp", Number(f.worstUlp)},
                 {"error_alone", Number(f.errorAlone)},
                 {"share", Number(f.share)},
                 {"error_replayed", Number(f.errorReplayed)},
                 {"share_replayed", Number(f.shareReplayed)}},
                kOneLine);
}

// The steps must be rendered before the call to Object, which takes finished JSON text for each
// member. Levels follow the nesting: results array 1, this object 2, its steps array 3.
std::string ResultObject(const ArithmeticSteps& r) {
  std::vector<std::string> steps;
  for (const StepFigures& f : r.steps) {
    steps.push_back(StepObject(f));
  }
  return Object({{"arithmetic", String(r.name)},
                 {"precision_bits", std::to_string(r.precisionBits)},
                 {"reference_bits", std::to_string(r.referenceBits)},
                 {"error", Number(r.error)},
                 {"interaction", Number(r.interaction)},
                 {"interaction_share", Number(r.interactionShare)},
                 {"interaction_replayed", Number(r.interactionReplayed)},
                 {"interaction_replayed_share", Number(r.interactionReplayedShare)},
                 {"steps", Array(steps, 3)}},
                2);
}

}  // namespace

// Builds the document from the inside out: the host, one object per arithmetic, the notes, and
// last the outer object at level 0 that joins them.
std::string FormatStepsJson(const StepsReport& report) {
  const std::string host = json::HostObject(report.host, 1);
  std::vector<std::string> results;
  for (const ArithmeticSteps& r : report.results) {
    results.push_back(ResultObject(r));
  }
  // Each note names its arithmetic itself, as the notes form a list of their own beside the
  // results; with none, the array is written empty.
  std::vector<std::string> notes;
  for (const StepNote& note : report.notes) {
    notes.push_back(Object({{"arithmetic", String(note.arithmetic)}, {"note", String(note.text)}}, kOneLine));
  }
  return Object({{"program", String("kluven_suite")},
                 {"version", String(report.version)},
                 {"mode", String("steps")},
                 {"host", host},
                 {"run", Object({{"iterations", std::to_string(report.iterations)}}, kOneLine)},
                 {"results", Array(results, 1)},
                 {"notes", Array(notes, 1)}},
                0) +
         "\n";
}

}  // namespace kluven::suite
