// The fused sine and cosine against sin and cos alone: each of its results
// must be the same bits, on random arguments of every reduction (none, the
// kernel's k = 1, Cody-Waite, Payne-Hanek), at the hardest-to-round
// arguments of sin and cos (tools/maths/worst_cases), and in the kernel's
// tangent.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "kernel/kernel.hpp"
#include "real48/maths/maths.hpp"
#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;
namespace maths = kluven::real48_detail;

// Values tag the entries of the included table; the checks below use only kSin and kCos and pass
// over the rest.
enum class Function { kLn, kExp, kArctan, kSin, kCos };

struct WorstCase {
  Function function;
  double input;
  Real48::ByteArray expected;
  const char* why;
};

// The included text supplies aggregate initialisers, so its entries must follow WorstCase's field
// order.
constexpr WorstCase kWorstCases[] = {
#include "worst_cases_data.inc"
};

// Comparing bits rather than values makes 0.0 and -0.0 differ, which == on doubles would let pass.
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Whether SinCos(x) gives Sin(x) and Cos(x), reported once per failure.
bool AgreesWithSeparate(double x) {
  const maths::SineAndCosine both = maths::SinCos(x);
  const bool same = Bits(both.sine) == Bits(maths::Sin(x)) && Bits(both.cosine) == Bits(maths::Cos(x));
  EXPECT_TRUE(same) << std::hexfloat << "SinCos(" << x << ") = " << both.sine << ", " << both.cosine << "; Sin "
                    << maths::Sin(x) << ", Cos " << maths::Cos(x);
  return same;
}

struct Range {
  const char* name;
  double low;
  double high;
};

// The first pair of bounds stays just inside pi/4 (0.7853...), the second runs from pi/4 to pi/2,
// and 1e6 stays below 2^20 = 1048576, where the Payne-Hanek range begins.
const Range kRanges[] = {
    {"below pi/4, no reduction", -0.785, 0.785},
    {"the kernel's arguments, k = 1", 0.78539816339744831, 1.5707963267948966},
    {"Cody-Waite", -1e6, 1e6},
    {"Payne-Hanek", 0x1p20, 0x1p30},
};

TEST(FusedSinCos, GivesTheSeparateResultsOnRandomArguments) {
  RandomReals random(TestSeed() + 24);
  for (const Range& range : kRanges) {
    int failures = 0;
    // Five failures end a range early, so a broken path doesn't flood the report; the count
    // restarts for the next range.
    for (int i = 0; i < CaseCount() / 4 && failures < 5; ++i) {
      failures += AgreesWithSeparate(random.Uniform(range.low, range.high).ToDouble()) ? 0 : 1;
    }
    EXPECT_EQ(failures, 0) << range.name;
  }
  int failures = 0;
  for (int i = 0; i < CaseCount() / 4 && failures < 5; ++i) {
    failures += AgreesWithSeparate(random.AnyValue().ToDouble()) ? 0 : 1;
  }
  // These edges run in full even if the random loop above stopped at five failures, and they add
  // to the same count.
  for (const double x : {0.0, 0x1p-21, -0x1p-21, 0x1p-22, 0x1p-128, 0x1.fffffffffep126, -0x1.fffffffffep126}) {
    failures += AgreesWithSeparate(x) ? 0 : 1;
  }
  EXPECT_EQ(failures, 0) << "any value and the edges";
}

TEST(FusedSinCos, RoundsTheHardestArgumentsOfSinAndCosCorrectly) {
  int checked = 0;
  for (const WorstCase& c : kWorstCases) {
    if (c.function != Function::kSin && c.function != Function::kCos) {
      continue;
    }
    const maths::SineAndCosine both = maths::SinCos(c.input);
    // An entry holds the expected bytes of one function only; the other half of the pair is
    // covered by the comparison with Sin and Cos below.
    const double value = c.function == Function::kSin ? both.sine : both.cosine;
    EXPECT_EQ(Hex(Real48::FromDouble(value).Bytes()), Hex(c.expected)) << c.why;
    AgreesWithSeparate(c.input);
    ++checked;
  }
  // Guards against passing vacuously: an empty table, or one with few sine and cosine entries,
  // would otherwise check almost nothing.
  EXPECT_GT(checked, 1000);
}

TEST(FusedSinCos, TheKernelsTangentIsSineOverCosine) {
  RandomReals random(TestSeed() + 25);
  for (int i = 0; i < CaseCount() / 4; ++i) {
    // Sine and cosine are each rounded to Real48 before the division rounds again, so Tangent must
    // reproduce that quotient, not the correctly rounded tangent.
    const Real48 t = random.Uniform(0.78539816339744831, 1.5707963267948966);
    ASSERT_EQ(Hex(kluven::Tangent(t).Bytes()), Hex((kluven::sin(t) / kluven::cos(t)).Bytes())) << Describe(t);
  }
}

}  // namespace
