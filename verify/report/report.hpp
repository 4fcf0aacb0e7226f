// The report of a run or a ledger: coverage per function and method (share of
// the arguments that need checking, mismatches, hardest cases, rate per core
// and the projected time for the rest), the settled ranges' edge checks and
// the sample, as a table or as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "verify/check/check_unit.hpp"
#include "verify/check/sample.hpp"
#include "verify/check/settled.hpp"

namespace kluven::verify {

struct CoverageRow {
  Function fn;
  Method method;
  std::uint64_t domainArguments = 0;
  std::uint64_t checked = 0;
  std::uint64_t byMpfr = 0;
  std::uint64_t units = 0;
  double threadSeconds = 0;
  std::uint64_t mismatchCount = 0;  // all; `mismatches` lists those the units kept
  std::vector<Mismatch> mismatches;
  std::vector<HardCase> hardest;  // the smallest d found, at most kHardestShown
};

inline constexpr std::size_t kHardestShown = 8;

std::vector<CoverageRow> Coverage(const std::vector<UnitResult>& results);

struct Report {
  int sliceBits = 28;
  int log2Threshold = -30;
  int cores = 1;            // for the projection
  bool withTimes = true;    // false: no times, rates or projections (comparable runs)
  bool hasUnits = false;    // a ledger or units were run
  std::uint32_t mismatchesKept = 0;  // per unit
  std::string build;        // the identity of the build whose results these are
  std::string host;
  int ranks = 1;            // of the run (shown with times)
  int threads = 1;
  // How the run went, when units were run.
  bool stoppedEarly = false;
  std::uint64_t unitsLeft = 0;    // asked for and not checked
  std::uint64_t reassigned = 0;   // handed out again past their deadline
  std::uint64_t duplicates = 0;   // late results dropped
  std::vector<std::string> lost;  // the workers that never reported their unit, e.g. "rank 3"
  bool ran = false;
  std::vector<CoverageRow> rows;
  std::vector<SettledCheck> settled;
  std::vector<SampleResult> sample;
};

std::uint64_t MismatchCount(const Report& report);
std::string TableText(const Report& report);
std::string JsonText(const Report& report);

}  // namespace kluven::verify
