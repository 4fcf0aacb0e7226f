// The ledger's hard cases in the worst-case search's own output format
// (tools/maths/worst_cases/search.cpp), for the committed tables there: one
// "# covered" line per run of consecutive units, then every case with d below
// the ledger's threshold, one a line:
//   FN BYTES(x) %a(x) log2(d) BYTES(f(x) rounded)
#pragma once

#include <string>
#include <vector>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

// `results` sorted by unit (SortByUnit).
std::string CasesText(const std::vector<UnitResult>& results, int slice_bits, int log2_threshold);

}  // namespace kluven::verify
