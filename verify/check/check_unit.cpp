#include "verify/check/check_unit.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "real48/maths/maths.hpp"
#include "verify/reference/reference.hpp"

namespace kluven::verify {

namespace {

// The reference is asked for spans of 2^16 arguments, as it always has been,
// so that its runs, and which arguments go to MPFR, stay what earlier ledgers
// hold; it gives each span's values in blocks small enough to stay in the
// core's first-level cache between being written and read.
constexpr std::uint64_t kSpan = std::uint64_t{1} << 16;
constexpr std::uint64_t kBlock = 1024;

}  // namespace

FunctionUnderTest ProjectFunction(Function fn) {
  switch (fn) {
    case Function::kLn: return &real48_detail::Ln;
    case Function::kExp: return &real48_detail::Exp;
    case Function::kArctan: return &real48_detail::Arctan;
    case Function::kSin: return &real48_detail::Sin;
    case Function::kCos: return &real48_detail::Cos;
  }
  return nullptr;
}

UnitResult CheckUnit(const Unit& unit, const CheckSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  const ArgumentRange range = *RangeOf(unit, settings.sliceBits);
  const Binade binade = *FindBinade(unit.fn, unit.sign, unit.exponent);
  const FunctionUnderTest f = settings.underTest ? settings.underTest : ProjectFunction(unit.fn);
  const double threshold = std::ldexp(1.0, settings.log2Threshold);
  Reference reference(unit.fn, unit.sign, unit.exponent, binade.method, threshold);

  UnitResult result;
  result.unit = unit;
  HardCase smallest{0, 0, 0};
  double smallest_distance = 1;
  bool smallest_by_mpfr = false;
  std::vector<ReferenceValue> values(kBlock);
  // x = base + m step, exactly: both terms and the sum are on the grid of step.
  const double base = Argument(unit.sign, unit.exponent, 0);
  const double step = unit.sign * std::ldexp(1.0, unit.exponent - kFractionBits);
  for (std::uint64_t span = range.mBegin; span < range.mEnd; span += kSpan) {
    reference.Begin(span, std::min(kSpan, range.mEnd - span));
    std::uint64_t m = span;
    for (std::uint64_t n; (n = reference.Next(kBlock, values.data())) > 0; m += n) {
      for (std::uint64_t i = 0; i < n; ++i) {
        const double x = base + static_cast<double>(m + i) * step;
        const double got = f(x);
        const ReferenceValue& v = values[static_cast<std::size_t>(i)];  // i < n <= kBlock, the vector's size
        if (!(got == v.want)) {
          ++result.mismatchCount;
          if (result.mismatches.size() < settings.mismatchesKept || v.distance < threshold) {
            result.mismatches.push_back({x, got, v.want});
          }
        }
        result.byMpfr += v.byMpfr ? 1U : 0U;
        if (v.distance < threshold && v.byMpfr) {
          result.hardest.push_back({x, std::log2(v.distance), v.want});
        }
        if (v.distance < smallest_distance) {
          smallest_distance = v.distance;
          smallest = {x, 0, v.want};
          smallest_by_mpfr = v.byMpfr;
        }
      }
    }
  }
  result.checked = range.mEnd - range.mBegin;
  if (smallest_distance >= threshold) {
    // The unit's smallest d, exact: the stepped one is only within its bound.
    const double d = smallest_by_mpfr ? smallest_distance : reference.OfArgument(smallest.argument).distance;
    smallest.log2Distance = std::log2(d);
    result.hardest.push_back(smallest);
  }
  std::sort(result.hardest.begin(), result.hardest.end(), [](const HardCase& a, const HardCase& b) {
    return a.log2Distance != b.log2Distance ? a.log2Distance < b.log2Distance : a.argument < b.argument;
  });
  result.nanoseconds = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  return result;
}

}  // namespace kluven::verify
