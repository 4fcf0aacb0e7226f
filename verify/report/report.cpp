/*
 * Gathers unit results into one row per function and method, and renders a finished report as a
 * text table or as JSON. Coverage builds the rows from the whole domain before it adds any result,
 * so work not yet started shows up as well. Both renderers draw on the same helpers for rates,
 * projections and the mismatch total, which keeps their figures in step. Measured times and rates
 * appear only when withTimes is set.
 */
#include "verify/report/report.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>

#include "verify/ledger/ledger.hpp"

namespace kluven::verify {

namespace {

// %a writes the double exactly, so an argument copied from a report gives back the same bits.
std::string Hex(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// The arguments go through C varargs: strings must be passed as c_str() and integers must match
// their format. Output beyond 511 characters is cut, so text of unbounded length, such as the list
// of lost names, is joined outside it.
std::string Printf(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

double RatePerCore(const CoverageRow& row) {
  return row.threadSeconds > 0 ? static_cast<double>(row.checked) / row.threadSeconds : 0;
}

// Seconds for the arguments not yet checked on `cores` cores; negative when no
// rate was measured.
double ProjectedSeconds(const CoverageRow& row, int cores) {
  const double rate = RatePerCore(row);
  // Tested before the rate, so a finished row needs 0 s even if no time was recorded for it.
  if (row.checked == row.domainArguments) {
    return 0;
  }
  // With 6e11 arguments left at 1e8 a second per core, 60 cores need 100 s. The subtraction is
  // unsigned, so checked must not exceed domainArguments: a unit may be counted only once.
  return rate > 0 ? static_cast<double>(row.domainArguments - row.checked) / (rate * cores) : -1;
}

// Each unit is kept up to a limit well past 1 of the next, so 5400 s reads "90.0 min" and 7200 s
// reads "2.0 h". A negative value, the mark for an unknown time, becomes "-".
std::string Duration(double seconds) {
  if (seconds < 0) {
    return "-";
  }
  if (seconds < 120) {
    return Printf("%.1f s", seconds);
  }
  if (seconds < 7200) {
    return Printf("%.1f min", seconds / 60);
  }
  if (seconds < 172800) {
    return Printf("%.1f h", seconds / 3600);
  }
  return Printf("%.1f days", seconds / 86400);
}

// Puts the smallest distance first, so front() is the closest case, and breaks ties by argument to
// keep the order independent of how units arrived. Trimming after every unit loses nothing: a case
// that is cut already has kHardestShown others ahead of it, and later units can only push it
// further back.
void KeepHardest(std::vector<HardCase>& cases) {
  std::sort(cases.begin(), cases.end(), [](const HardCase& a, const HardCase& b) {
    return a.log2Distance != b.log2Distance ? a.log2Distance < b.log2Distance : a.argument < b.argument;
  });
  if (cases.size() > kHardestShown) {
    cases.resize(kHardestShown);
  }
}

nlohmann::ordered_json MismatchJson(const Mismatch& m) {
  return {{"argument", Hex(m.argument)}, {"got", Hex(m.got)}, {"want", Hex(m.want)}};
}

std::uint64_t UnlistedMismatches(const Report& report) {
  std::uint64_t n = 0;
  for (const CoverageRow& row : report.rows) {
    // mismatchCount counts all of a unit's mismatches, the list only those kept: 1000 counted with
    // 20 listed leaves 980. The count must never be below the list's size, or the unsigned
    // difference wraps.
    n += row.mismatchCount - row.mismatches.size();
  }
  return n;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    out += (out.empty() ? "" : ", ") + name;
  }
  return out;
}

// What went wrong in the run itself, when anything did.
std::string RunLines(const Report& report) {
  std::string out;
  // An early stop is reported even with no unit left; otherwise leftover units alone cause a line,
  // without the promise of resuming.
  if (report.stoppedEarly) {
    out += Printf("stopped early: %llu units not checked (the ledger resumes them)\n",
                  static_cast<unsigned long long>(report.unitsLeft));
  } else if (report.unitsLeft > 0) {
    out += Printf("%llu units not checked\n", static_cast<unsigned long long>(report.unitsLeft));
  }
  if (report.reassigned > 0 || report.duplicates > 0) {
    out += Printf("units past their deadline handed out again: %llu; late results dropped: %llu\n",
                  static_cast<unsigned long long>(report.reassigned),
                  static_cast<unsigned long long>(report.duplicates));
  }
  if (!report.lost.empty()) {
    out += "lost, never reported their unit: " + Joined(report.lost) + "\n";
  }
  return out;
}

// Sums the rows into one line laid out in the table's columns, with blanks where a total has no
// meaning (closest distance, rate). The projected times are added because each row's projection
// already assumes all cores.
std::string TotalLine(const Report& report) {
  std::uint64_t domain = 0;
  std::uint64_t checked = 0;
  std::uint64_t mismatches = 0;
  double seconds = 0;
  bool every_rate = true;
  for (const CoverageRow& row : report.rows) {
    domain += row.domainArguments;
    checked += row.checked;
    mismatches += row.mismatchCount;
    const double projected = ProjectedSeconds(row, report.cores);
    every_rate = every_rate && projected >= 0;
    // An unknown projection is -1 and must not reduce the sum. It counts as 0 and clears
    // every_rate, which puts a "+" after the time to show it is a lower limit: rows of 300 s and
    // unknown give "5.0 min+".
    seconds += std::max(projected, 0.0);
  }
  std::string line = Printf("%-18s %18llu %18llu %9.5f%% %10llu %14s", "all", static_cast<unsigned long long>(domain),
                            static_cast<unsigned long long>(checked),
                            100 * static_cast<double>(checked) / static_cast<double>(domain),
                            static_cast<unsigned long long>(mismatches), "");
  if (report.withTimes) {
    line += Printf(" %14s %14s", "", (Duration(seconds) + (every_rate ? "" : "+")).c_str());
  }
  return line + "\n";
}

}  // namespace

// Fills the rows in two steps: the domain gives each row its size, then the results add what was
// done. The rows come out in the map's order, by function and then by method, whatever the order
// of the results.
std::vector<CoverageRow> Coverage(const std::vector<UnitResult>& results) {
  std::map<std::pair<Function, Method>, CoverageRow> rows;
  for (Function fn : kFunctions) {
    for (const Binade& b : Domain(fn)) {
      // Binades of one function that share a method share a row: try_emplace inserts only the
      // first time and afterwards returns the row already there.
      CoverageRow& row = rows.try_emplace({fn, b.method}, CoverageRow{fn, b.method, 0, 0, 0, 0, 0, 0, {}, {}}).first->second;
      // mEnd serves as the binade's argument count, which relies on m starting at 0.
      row.domainArguments += b.mEnd;
    }
  }
  for (const UnitResult& r : results) {
    // The method is looked up from the unit's binade. The lookup is dereferenced untested, so
    // every unit must lie in the domain; its row then exists, and at() would throw if it did not.
    CoverageRow& row = rows.at({r.unit.fn, FindBinade(r.unit.fn, r.unit.sign, r.unit.exponent)->method});
    row.checked += r.checked;
    row.byMpfr += r.byMpfr;
    ++row.units;
    row.threadSeconds += static_cast<double>(r.nanoseconds) * 1e-9;
    row.mismatchCount += r.mismatchCount;
    row.mismatches.insert(row.mismatches.end(), r.mismatches.begin(), r.mismatches.end());
    row.hardest.insert(row.hardest.end(), r.hardest.begin(), r.hardest.end());
    // Trimmed inside the loop, so the list never holds more than kHardestShown cases plus those of
    // one unit.
    KeepHardest(row.hardest);
  }
  std::vector<CoverageRow> out;
  for (auto& [key, row] : rows) {
    // Sorted by argument, so that the listing does not change with the order in which units
    // finished.
    std::sort(row.mismatches.begin(), row.mismatches.end(),
              [](const Mismatch& a, const Mismatch& b) { return a.argument < b.argument; });
    out.push_back(std::move(row));
  }
  return out;
}

// Adds the three kinds of check. Rows contribute their full count rather than the length of their
// list, which may be shorter; settled ranges and samples contribute the length of theirs.
std::uint64_t MismatchCount(const Report& report) {
  std::uint64_t n = 0;
  for (const CoverageRow& row : report.rows) {
    n += row.mismatchCount;
  }
  for (const SettledCheck& c : report.settled) {
    n += c.failures.size();
  }
  for (const SampleResult& s : report.sample) {
    n += s.mismatches.size();
  }
  return n;
}

// Writes a section only when the report has something for it, then the run's own troubles and the
// mismatch total, which is printed in every case and so is the last line of any report.
std::string TableText(const Report& report) {
  std::string out;
  if (report.hasUnits) {
    out += Printf("coverage (slices of 2^%d arguments, hardest cases below 2^%d ulp)\n", report.sliceBits,
                  report.log2Threshold);
    out += Printf("%-7s %-10s %18s %18s %10s %10s %14s", "fn", "method", "to check", "checked", "share",
                  "mismatch", "closest d");
    // The time columns are added here, in each row and in TotalLine under the same condition; a
    // change to one needs the others, or the columns no longer line up.
    if (report.withTimes) {
      out += Printf(" %14s %14s", "args/s/core", Printf("rest on %d", report.cores).c_str());
    }
    out += "\n";
    for (const CoverageRow& row : report.rows) {
      const double share = static_cast<double>(row.checked) / static_cast<double>(row.domainArguments);
      // KeepHardest left the closest case in front; "-" means that no hard case was recorded.
      const std::string closest = row.hardest.empty() ? "-" : Printf("2^%.2f", row.hardest.front().log2Distance);
      out += Printf("%-7s %-10s %18llu %18llu %9.5f%% %10llu %14s", FunctionName(row.fn), MethodName(row.method),
                    static_cast<unsigned long long>(row.domainArguments), static_cast<unsigned long long>(row.checked),
                    100 * share, static_cast<unsigned long long>(row.mismatchCount), closest.c_str());
      if (report.withTimes) {
        out += Printf(" %14.3g %14s", RatePerCore(row), Duration(ProjectedSeconds(row, report.cores)).c_str());
      }
      out += "\n";
    }
    out += TotalLine(report);
    for (const CoverageRow& row : report.rows) {
      for (const Mismatch& m : row.mismatches) {
        out += Printf("MISMATCH %s(%s): got %s, want %s\n", FunctionName(row.fn), Hex(m.argument).c_str(),
                      Hex(m.got).c_str(), Hex(m.want).c_str());
      }
    }
    const std::uint64_t unlisted = UnlistedMismatches(report);
    if (unlisted > 0) {
      out += Printf("%llu more mismatches not listed: a unit keeps its first %u (and those at hard cases)\n",
                    static_cast<unsigned long long>(unlisted), report.mismatchesKept);
    }
    for (const CoverageRow& row : report.rows) {
      for (const HardCase& c : row.hardest) {
        out += Printf("hardest %s(%s) = %s, d = 2^%.2f ulp\n", FunctionName(row.fn), Hex(c.argument).c_str(),
                      Hex(c.result).c_str(), c.log2Distance);
      }
    }
  }
  if (!report.settled.empty()) {
    out += "settled ranges, checked at their edges\n";
    for (const SettledCheck& c : report.settled) {
      out += Printf("%-7s %-12s %3zu edges  %s\n", FunctionName(c.range->fn), c.range->range.c_str(),
                    c.range->edges.size(), c.failures.empty() ? "as argued" : "FAILED");
      for (const Mismatch& m : c.failures) {
        out += Printf("MISMATCH %s(%s): got %s, the argument says %s\n", FunctionName(c.range->fn),
                      Hex(m.argument).c_str(), Hex(m.got).c_str(), Hex(m.want).c_str());
      }
    }
  }
  if (!report.sample.empty()) {
    out += "sample, every argument against MPFR\n";
    for (const SampleResult& s : report.sample) {
      out += Printf("%-7s %12llu arguments %6zu mismatches", FunctionName(s.fn),
                    static_cast<unsigned long long>(s.checked), s.mismatches.size());
      // A sample without a measured time gets no rate, which also avoids dividing by zero.
      if (report.withTimes && s.threadSeconds > 0) {
        out += Printf("  %.3g args/s/core", static_cast<double>(s.checked) / s.threadSeconds);
      }
      out += "\n";
      for (const Mismatch& m : s.mismatches) {
        out += Printf("MISMATCH %s(%s): got %s, want %s\n", FunctionName(s.fn), Hex(m.argument).c_str(),
                      Hex(m.got).c_str(), Hex(m.want).c_str());
      }
    }
  }
  out += RunLines(report);
  out += Printf("mismatches: %llu\n", static_cast<unsigned long long>(MismatchCount(report)));
  return out;
}

// Uses ordered_json so that the keys stay in the order they are set here. The coverage, settled
// and sample arrays are present even when empty, so a reader can loop over them without testing;
// other keys depend on the report's flags.
std::string JsonText(const Report& report) {
  nlohmann::ordered_json j;
  j["program"] = "kluven_verify";
  j["ledger_version"] = kLedgerVersion;
  j["slice_bits"] = report.sliceBits;
  j["log2_threshold"] = report.log2Threshold;
  j["build"] = report.build;
  if (report.hasUnits) {
    j["mismatches_kept_per_unit"] = report.mismatchesKept;
  }
  if (report.withTimes) {
    j["host"] = report.host;
    j["ranks"] = report.ranks;
    j["threads"] = report.threads;
    j["cores"] = report.cores;
  }
  j["coverage"] = nlohmann::ordered_json::array();
  for (const CoverageRow& row : report.rows) {
    // Leaves coverage as an empty array when no units belong to the report, though rows may exist.
    if (!report.hasUnits) {
      break;
    }
    nlohmann::ordered_json r;
    r["function"] = FunctionName(row.fn);
    r["method"] = MethodName(row.method);
    r["to_check"] = row.domainArguments;
    r["checked"] = row.checked;
    r["share"] = static_cast<double>(row.checked) / static_cast<double>(row.domainArguments);
    r["units"] = row.units;
    r["by_mpfr"] = row.byMpfr;
    r["mismatch_count"] = row.mismatchCount;
    r["mismatches"] = nlohmann::ordered_json::array();
    for (const Mismatch& m : row.mismatches) {
      r["mismatches"].push_back(MismatchJson(m));
    }
    r["hardest"] = nlohmann::ordered_json::array();
    for (const HardCase& c : row.hardest) {
      // The braces hold key and value pairs, which the library turns into one object for each
      // case.
      r["hardest"].push_back({{"argument", Hex(c.argument)}, {"log2_d", c.log2Distance}, {"result", Hex(c.result)}});
    }
    if (report.withTimes) {
      r["thread_seconds"] = row.threadSeconds;
      r["arguments_per_second_per_core"] = RatePerCore(row);
      const double projected = ProjectedSeconds(row, report.cores);
      // null stands for an unknown time, so that the -1 of ProjectedSeconds is not taken for a
      // number of seconds.
      r["projected_seconds"] = projected < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(projected);
    }
    j["coverage"].push_back(std::move(r));
  }
  j["settled"] = nlohmann::ordered_json::array();
  for (const SettledCheck& c : report.settled) {
    nlohmann::ordered_json s{{"function", FunctionName(c.range->fn)},
                             {"range", c.range->range},
                             {"argument", c.range->argument},
                             {"edges", c.range->edges.size()},
                             {"failures", nlohmann::ordered_json::array()}};
    for (const Mismatch& m : c.failures) {
      s["failures"].push_back(MismatchJson(m));
    }
    j["settled"].push_back(std::move(s));
  }
  j["sample"] = nlohmann::ordered_json::array();
  for (const SampleResult& s : report.sample) {
    nlohmann::ordered_json r{{"function", FunctionName(s.fn)}, {"checked", s.checked}};
    r["mismatches"] = nlohmann::ordered_json::array();
    for (const Mismatch& m : s.mismatches) {
      r["mismatches"].push_back(MismatchJson(m));
    }
    j["sample"].push_back(std::move(r));
  }
  // The same total as the table's last line, so it can exceed the number of mismatches listed in
  // the arrays above.
  j["mismatches"] = MismatchCount(report);
  if (report.ran) {
    j["run"] = {{"stopped_early", report.stoppedEarly},
                {"units_left", report.unitsLeft},
                {"reassigned", report.reassigned},
                {"duplicates", report.duplicates},
                {"lost", report.lost}};
  }
  if (report.withTimes && report.hasUnits) {
    // The same sum as in TotalLine, but one row without a rate makes the whole value null, as a
    // bare number could not carry the "+" that marks a lower limit.
    double seconds = 0;
    bool every_rate = true;
    for (const CoverageRow& row : report.rows) {
      const double projected = ProjectedSeconds(row, report.cores);
      every_rate = every_rate && projected >= 0;
      seconds += std::max(projected, 0.0);
    }
    // null when a row has no measured rate (no unit of it run yet)
    j["projected_seconds"] = every_rate ? nlohmann::ordered_json(seconds) : nlohmann::ordered_json();
  }
  return j.dump(2) + "\n";
}

}  // namespace kluven::verify
