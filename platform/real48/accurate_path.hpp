// How often the maths functions leave their fast path.
//
// Each of ln, exp, arctan, sin and cos first computes its result in double
// and rounds that to 40 bits when the double's error bound cannot straddle a
// rounding boundary; otherwise it recomputes in 113-bit binary128 (the
// accurate path). These counters say how often the accurate path ran, and how
// often even binary128 was too close to call (never seen; the result is then
// the binary128 value rounded, as good as 2^-108 relative). They are plain
// counters for the single-threaded programs, tests and benchmarks.
#pragma once

#include <cstdint>

namespace kluven {

enum class MathsFunction : std::uint8_t { kLn, kExp, kArctan, kSin, kCos };
inline constexpr int kMathsFunctionCount = 5;

std::uint64_t AccuratePathCount(MathsFunction function);
std::uint64_t UnresolvedRoundingCount();
void ResetAccuratePathCounts();

}  // namespace kluven
