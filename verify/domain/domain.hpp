// What kluven_verify checks: the functions, their work units, and the
// arguments of the format whose results are not settled by a short argument.
//
// An argument is sign * 2^exponent * (1 + m 2^-39), 0 <= m < 2^39. A binade
// (function, sign, exponent) is cut into slices of 2^slice_bits consecutive m;
// a work unit is one slice. The domain lists, per function, the binades to
// check and where each ends (mEnd below 2^39 where the rest of the binade is
// settled, as for exp above 89).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kluven::verify {

enum class Function : std::uint8_t { kLn, kExp, kArctan, kSin, kCos };
inline constexpr Function kFunctions[] = {Function::kLn, Function::kExp, Function::kArctan, Function::kSin,
                                          Function::kCos};

const char* FunctionName(Function fn);
std::optional<Function> ParseFunction(std::string_view name);

inline constexpr int kFractionBits = 39;
inline constexpr std::uint64_t kBinadeSize = std::uint64_t{1} << kFractionBits;

// How the reference decides the arguments of a binade: local polynomials
// (MPFR where they do not apply); rotation, for sin and cos of huge
// arguments, where consecutive arguments are too far apart in the period for
// a polynomial to step (rotation.hpp; MPFR where its bound cannot decide); or
// MPFR for every argument (samples and single arguments).
enum class Method : std::uint8_t { kPolynomial, kMpfr, kRotation };
const char* MethodName(Method method);

struct Binade {
  Function fn;
  int sign;
  int exponent;
  std::uint64_t mEnd;  // arguments m in [0, mEnd)
  Method method;
};

// The binades of `fn` that need checking, in increasing sign then exponent.
const std::vector<Binade>& Domain(Function fn);
std::optional<Binade> FindBinade(Function fn, int sign, int exponent);
std::uint64_t DomainArguments(Function fn);

struct Unit {
  Function fn;
  int sign;
  int exponent;
  std::uint64_t slice;
  friend auto operator<=>(const Unit&, const Unit&) = default;
};

// The argument sign * 2^exponent * (1 + m 2^-39), exactly.
double Argument(int sign, int exponent, std::uint64_t m);

struct ArgumentRange {
  std::uint64_t mBegin, mEnd;
};
// The unit's arguments; empty when the unit is outside the domain.
std::optional<ArgumentRange> RangeOf(const Unit& unit, int slice_bits);
std::uint64_t SlicesOf(const Binade& binade, int slice_bits);

// "ln:+:0:17": function, sign, exponent, slice.
std::string UnitName(const Unit& unit);

// Every unit of the domain, in order.
std::vector<Unit> AllUnits(int slice_bits);

// A comma-separated list of unit descriptions, each FN:SIGN:EXP:SLICE with
// EXP either one exponent or LOW..HIGH and SLICE one slice, LOW-HIGH or * (the
// whole binade). Units outside the domain are refused: the error is set to
// one line naming the description, and the result is empty.
std::vector<Unit> ParseUnits(std::string_view text, int slice_bits, std::string& error);

}  // namespace kluven::verify
