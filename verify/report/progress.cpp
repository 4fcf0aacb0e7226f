/*
 * Turns one Progress snapshot into a line for people or a JSON object for scripts. Both take their
 * rate and remaining time from the same two helpers, so they agree, but each shows an unknown time
 * in its own way.
 */
#include "verify/report/progress.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace kluven::verify {

namespace {

double ArgumentsPerSecond(const Progress& p) {
  return p.seconds > 0 ? static_cast<double>(p.argumentsDone) / p.seconds : 0;
}

// By the units' rate so far; negative before the first.
double SecondsLeft(const Progress& p) {
  if (p.unitsDone == 0) {
    return -1;
  }
  // The mean time of a finished unit times the units left: 10 of 40 done in 60 s gives 6 s each
  // and 180 s to go, shown as "3 min left". unitsDone must not exceed unitsTotal, as the
  // difference is unsigned.
  return p.seconds / static_cast<double>(p.unitsDone) * static_cast<double>(p.unitsTotal - p.unitsDone);
}

}  // namespace

std::string ProgressLine(const Progress& p) {
  char text[160];
  const double left = SecondsLeft(p);
  std::snprintf(text, sizeof text, "units %llu of %llu, %.3g arguments/s, %s%s",
                static_cast<unsigned long long>(p.unitsDone), static_cast<unsigned long long>(p.unitsTotal),
                ArgumentsPerSecond(p),
                left < 0 ? "time left unknown"
                         : (left < 120 ? std::to_string(static_cast<long long>(left)) + " s left"
                                       : std::to_string(static_cast<long long>(left / 60)) + " min left")
                               .c_str(),
                p.stopping ? ", stopping" : "");
  return text;
}

std::string ProgressJson(const Progress& p, const std::string& state) {
  const double left = SecondsLeft(p);
  nlohmann::ordered_json j{{"state", state},
                           {"units_done", p.unitsDone},
                           {"units_total", p.unitsTotal},
                           {"arguments_done", p.argumentsDone},
                           {"seconds", p.seconds},
                           {"arguments_per_second", ArgumentsPerSecond(p)},
                           {"seconds_left", left < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(left)},
                           {"workers_busy", p.workersBusy}};
  return j.dump() + "\n";
}

}  // namespace kluven::verify
