// MPFR at any precision from 2 to 1024 bits, when the build found MPFR.
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/arithmetics/arithmetic_family.hpp"
#include "suite/base/quoted.hpp"

#include <cstdlib>

#if defined(KLUVEN_SUITE_HAS_MPFR)
#include "suite/arithmetics/kernel_arithmetic.hpp"
#include "suite/arithmetics/mpfr_real.hpp"
#include "suite/arithmetics/step_adapters.hpp"

#include <mpfr.h>

#include <vector>
#endif

namespace kluven::suite {

#if defined(KLUVEN_SUITE_HAS_MPFR)
namespace {

// Runs the kernel in MPFR at a precision chosen at run time, so the precision is a member here and
// not a property of the type. `MakeMpfr` fills it in, `One()` hands it to the start value, and
// `MpfrReal` passes it on from each first operand to the result.
struct MpfrTraits {
  using Real = MpfrReal;
  int bits;

  int Bits() const { return bits; }
  // Every value of a run takes the precision of its start.
  Real One() const { return Real(1, bits); }
  std::string Text(const Real& a, int digits) const {
    // The call with a null buffer and size 0 writes nothing and returns the length needed; the
    // second call prints into a buffer of that length plus the terminating zero.
    const int length = mpfr_snprintf(nullptr, 0, "%.*Rg", digits, a.Get());
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    mpfr_snprintf(text.data(), text.size(), "%.*Rg", digits, a.Get());
    return text.data();
  }
  // Exact in MPFR (the difference of a `bits`-bit value and a 32-bit integer
  // fits in bits + 64), then rounded once to double.
  double Error(const Real& a, std::int32_t expected) const {
    mpfr_t difference;
    // At 113 bits the difference is held in 177.
    mpfr_init2(difference, bits + 64);
    mpfr_sub_si(difference, a.Get(), expected, MPFR_RNDN);
    const double error = mpfr_get_d(difference, MPFR_RNDN);
    // An `mpfr_t` has no destructor, so it is released by hand, after the double has been taken
    // out of it.
    mpfr_clear(difference);
    return error;
  }
};

}  // namespace

constexpr bool kHasMpfr = true;

std::unique_ptr<Arithmetic> MakeMpfr(int bits) {
  return std::make_unique<KernelArithmetic<MpfrTraits>>("mpfr:" + std::to_string(bits), MpfrTraits{bits});
}

// Also used in a build with MPFR, by a family whose own type is absent, as `Binary128Side` does.
std::shared_ptr<const StepsSide> NoStepsSide(const std::string&, std::string& note) {
  note = "no reference for this arithmetic; skipped";
  return nullptr;
}
#else
constexpr bool kHasMpfr = false;

std::unique_ptr<Arithmetic> MakeMpfr(int) { return nullptr; }

std::shared_ptr<const StepsSide> NoStepsSide(const std::string&, std::string& note) {
  note = "this build has no MPFR";
  return nullptr;
}
#endif

namespace {

// The problem with the precision of "mpfr:BITS", or nothing.
std::string CheckMpfrBits(const std::string& bitsText) {
  // The empty text needs its own test, because a search for a non-digit finds none in it. Signs
  // and spaces are refused too, so "+53" is not a whole number here.
  if (bitsText.empty() || bitsText.find_first_not_of("0123456789") != std::string::npos) {
    return "mpfr precision " + Quoted(bitsText) + " is not a whole number";
  }
  // The length is tested before `atoi` so that the number cannot overflow an `int`: five digits
  // reach 99999 at most. A longer text is not converted but becomes 1025, which the range test
  // below refuses.
  const int bits = bitsText.size() <= 5 ? std::atoi(bitsText.c_str()) : kMaxMpfrBits + 1;
  if (bits < kMinMpfrBits || bits > kMaxMpfrBits) {
    return "mpfr precision " + bitsText + " is out of range " + std::to_string(kMinMpfrBits) + ".." +
           std::to_string(kMaxMpfrBits);
  }
  return "";
}

}  // namespace

ArithmeticFamily MpfrFamily() {
  // Static because `defaultParameter` is a `string_view`: it points into this string, which must
  // outlive the returned family.
  static const std::string defaultBits = std::to_string(kDefaultMpfrBits);
  ArithmeticFamily family;
  family.name = "mpfr";
  family.helpName = "mpfr:BITS (BITS " + std::to_string(kMinMpfrBits) + ".." + std::to_string(kMaxMpfrBits) + ")";
  family.takesParameter = true;
  family.inBuild = kHasMpfr;
  family.defaultParameter = defaultBits;
  family.checkParameter = CheckMpfrBits;
  // `atoi` reports no errors, so this relies on `CheckMpfrBits` having accepted the text.
  family.make = [](const std::string& bits) { return MakeMpfr(std::atoi(bits.c_str())); };
#if defined(KLUVEN_SUITE_HAS_MPFR)
  family.stepsSide = [](const std::string& bits, std::string&) {
    return SideOf("mpfr:" + bits, MpfrSteps{std::atoi(bits.c_str())});
  };
#else
  family.stepsSide = NoStepsSide;
#endif
  return family;
}

}  // namespace kluven::suite
