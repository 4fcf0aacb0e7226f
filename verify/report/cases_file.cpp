/*
 * Writes the hard cases of finished units as text in two passes over the same results. The first
 * joins neighbouring slices into runs and heads each with its range and case count, the second
 * lists the cases themselves. Both passes use the same strict comparison with log2_threshold, so
 * the counts in the headings add up to the lines that follow. Empty results give an empty text.
 */
#include "verify/report/cases_file.hpp"

#include <algorithm>
#include <cstdio>

#include "real48/real48.hpp"

namespace kluven::verify {

namespace {

std::string Bytes(double value) {
  const Real48::ByteArray b = Real48::FromDouble(value).Bytes();
  char text[32];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4], b[5]);
  return text;
}

bool Follows(const Unit& a, const Unit& b) {
  return a.fn == b.fn && a.sign == b.sign && a.exponent == b.exponent && b.slice == a.slice + 1;
}

}  // namespace

std::string CasesText(const std::vector<UnitResult>& results, int slice_bits, int log2_threshold) {
  std::string out;
  char line[512];
  for (std::size_t first = 0; first < results.size();) {
    std::size_t last = first;
    std::size_t cases = 0;
    // Slices 4, 5, 7 of one binade give two runs, 4 to 5 and 7. Unsorted results would break up
    // runs that belong together.
    for (; last + 1 < results.size() && Follows(results[last].unit, results[last + 1].unit); ++last) {
    }
    for (std::size_t i = first; i <= last; ++i) {
      cases +=
          static_cast<std::size_t>(std::count_if(results[i].hardest.begin(), results[i].hardest.end(),
                                                 [&](const HardCase& c) { return c.log2Distance < log2_threshold; }));
    }
    const Unit& u = results[first].unit;
    // RangeOf is dereferenced untested, so slice_bits must be the value the units were cut with.
    const std::uint64_t m_begin = RangeOf(u, slice_bits)->mBegin;
    const std::uint64_t m_end = RangeOf(results[last].unit, slice_bits)->mEnd;
    std::snprintf(line, sizeof line,
                  "# covered by kluven_verify %s sign %d exponent %d m [%llu, %llu) = [%a, %a], %llu arguments, "
                  "threshold 2^%d, %zu cases\n",
                  FunctionName(u.fn), u.sign, u.exponent, static_cast<unsigned long long>(m_begin),
                  static_cast<unsigned long long>(m_end), Argument(u.sign, u.exponent, m_begin),
                  Argument(u.sign, u.exponent, m_end - 1), static_cast<unsigned long long>(m_end - m_begin),
                  log2_threshold, cases);
    out += line;
    first = last + 1;
  }
  for (const UnitResult& r : results) {
    for (const HardCase& c : r.hardest) {
      if (c.log2Distance < log2_threshold) {
        std::snprintf(line, sizeof line, "%s %s %a %.2f %s\n", FunctionName(r.unit.fn), Bytes(c.argument).c_str(),
                      c.argument, c.log2Distance, Bytes(c.result).c_str());
        out += line;
      }
    }
  }
  return out;
}

}  // namespace kluven::verify
