/*
 * Decides which arguments of each function need checking, cuts them into units, and translates
 * units to and from text. MakeDomain builds a table of binades per function, which Domain keeps
 * for the life of the program; lookups, slice counts and ranges are derived from it. The slice
 * size is not stored, so a unit names the same arguments only under the same slice_bits.
 * ParseUnits splits a list into entries and fields, then checks each exponent and slice against
 * the table.
 */
#include "verify/domain/domain.hpp"

#include <charconv>
#include <cmath>

#include "verify/domain/kernel_units.hpp"

namespace kluven::verify {

namespace {

// exp: above 89 the project returns overflow without computing, below -90
// zero; 89 = 64 (1 + 214748364800 2^-39), 90 = 64 (1 + 223338299392 2^-39).
constexpr std::uint64_t kExpPositiveEnd = 214748364800 + 1;
// mEnd is exclusive, so the + 1 in both constants keeps 89 and -90 themselves in the domain.
constexpr std::uint64_t kExpNegativeEnd = 223338299392 + 1;
// From 2^10 on a degree-2 run of sin or cos covers fewer than about 60
// arguments: its set-up costs more than MPFR on each argument, and the
// rotation steps them instead.
constexpr int kSinCosRotationExponent = 10;

std::vector<Binade> MakeDomain(Function fn) {
  std::vector<Binade> binades;
  auto add = [&](int sign, int low, int high) {
    for (int e = low; e <= high; ++e) {
      const bool huge = (fn == Function::kSin || fn == Function::kCos) && e >= kSinCosRotationExponent;
      binades.push_back({fn, sign, e, kBinadeSize, huge ? Method::kRotation : Method::kPolynomial});
    }
  };
  switch (fn) {
    case Function::kLn: add(1, -128, 126); break;
    case Function::kExp:
      add(-1, -41, 6);
      // back() is the exponent 6 binade just added, so each end must be set before the next add.
      binades.back().mEnd = kExpNegativeEnd;
      add(1, -41, 6);
      binades.back().mEnd = kExpPositiveEnd;
      break;
    case Function::kArctan: add(1, -21, 39); break;
    case Function::kSin:
    case Function::kCos: add(1, -21, 126); break;
  }
  return binades;
}

bool ParseInt(std::string_view text, long long& out) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  // from_chars takes no leading plus, hence the strip above, and stops at the first character it
  // cannot use: the end test refuses "12x".
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "LOW..HIGH" (or "LOW-HIGH" for slices) or one number.
bool ParseSpan(std::string_view text, std::string_view separator, long long& low, long long& high) {
  // The search starts at 1 so that a leading minus is read as a sign: "-5" with separator "-" is
  // one number, while "3-7" splits at 1.
  const std::size_t at = text.find(separator, 1);
  if (at == std::string_view::npos) {
    return ParseInt(text, low) && ((high = low), true);
  }
  return ParseInt(text.substr(0, at), low) && ParseInt(text.substr(at + separator.size()), high) && low <= high;
}

// Empty parts are kept, so a trailing comma yields an empty entry, which ParseUnits refuses for
// not having four fields. The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) {
      return parts;
    }
    text.remove_prefix(at + 1);
  }
}

}  // namespace

const char* FunctionName(Function fn) {
  switch (fn) {
    case Function::kLn: return "ln";
    case Function::kExp: return "exp";
    case Function::kArctan: return "arctan";
    case Function::kSin: return "sin";
    case Function::kCos: return "cos";
  }
  return "?";
}

std::optional<Function> ParseFunction(std::string_view name) {
  for (Function fn : kFunctions) {
    if (name == FunctionName(fn)) {
      return fn;
    }
  }
  return std::nullopt;
}

const char* MethodName(Method method) {
  switch (method) {
    case Method::kPolynomial: return "polynomial";
    case Method::kMpfr: return "mpfr";
    case Method::kRotation: return "rotation";
  }
  return "?";
}

// The enum's value is the index, so this list must keep the order of Function.
const std::vector<Binade>& Domain(Function fn) {
  static const std::vector<Binade> domains[] = {MakeDomain(Function::kLn), MakeDomain(Function::kExp),
                                                MakeDomain(Function::kArctan), MakeDomain(Function::kSin),
                                                MakeDomain(Function::kCos)};
  return domains[static_cast<int>(fn)];
}

std::optional<Binade> FindBinade(Function fn, int sign, int exponent) {
  for (const Binade& b : Domain(fn)) {
    if (b.sign == sign && b.exponent == exponent) {
      return b;
    }
  }
  return std::nullopt;
}

std::uint64_t DomainArguments(Function fn) {
  std::uint64_t total = 0;
  for (const Binade& b : Domain(fn)) {
    total += b.mEnd;
  }
  return total;
}

// Exact because 1 + m 2^-39 needs at most 40 bits of a double's 53. For example, sign 1, exponent
// 6 and m = 214748364800 give 64 * 1.390625 = 89.
double Argument(int sign, int exponent, std::uint64_t m) {
  return sign * std::ldexp(1.0 + std::ldexp(static_cast<double>(m), -kFractionBits), exponent);
}

// Rounds up, so a partial slice counts. With 28 bits a full binade has 2048 slices, while exp's
// positive exponent 6 binade has 801, the last holding the single argument 89.
std::uint64_t SlicesOf(const Binade& binade, int slice_bits) {
  const std::uint64_t size = std::uint64_t{1} << slice_bits;
  return (binade.mEnd + size - 1) / size;
}

std::optional<ArgumentRange> RangeOf(const Unit& unit, int slice_bits) {
  const std::optional<Binade> binade = FindBinade(unit.fn, unit.sign, unit.exponent);
  // Refusing slices past the end first keeps begin below mEnd, so the range is never empty; only a
  // last slice is cut short by the min below.
  if (!binade || unit.slice >= SlicesOf(*binade, slice_bits)) {
    return std::nullopt;
  }
  const std::uint64_t begin = unit.slice << slice_bits;
  const std::uint64_t end = std::min(begin + (std::uint64_t{1} << slice_bits), binade->mEnd);
  return ArgumentRange{begin, end};
}

std::string UnitName(const Unit& unit) {
  return std::string(FunctionName(unit.fn)) + (unit.sign < 0 ? ":-:" : ":+:") + std::to_string(unit.exponent) +
         ":" + std::to_string(unit.slice);
}

std::vector<Unit> AllUnits(int slice_bits) {
  std::vector<Unit> units;
  for (Function fn : kFunctions) {
    for (const Binade& b : Domain(fn)) {
      const std::uint64_t slices = SlicesOf(b, slice_bits);
      for (std::uint64_t s = 0; s < slices; ++s) {
        units.push_back({fn, b.sign, b.exponent, s});
      }
    }
  }
  return units;
}

// All or nothing: a bad entry discards the units already gathered. error is written only on
// failure, and repeated entries give repeated units.
std::vector<Unit> ParseUnits(std::string_view text, int slice_bits, std::string& error) {
  std::vector<Unit> units;
  for (std::string_view entry : Split(text, ',')) {
    if (entry == "kernel") {
      const std::vector<Unit> kernel = KernelUnits(slice_bits);
      units.insert(units.end(), kernel.begin(), kernel.end());
      continue;
    }
    const std::vector<std::string_view> field = Split(entry, ':');
    const std::string quoted = "unit '" + std::string(entry) + "'";
    if (field.size() != 4) {
      error = quoted + ": expected FUNCTION:SIGN:EXPONENT:SLICE, e.g. ln:+:0:17";
      return {};
    }
    const std::optional<Function> fn = ParseFunction(field[0]);
    if (!fn) {
      error = quoted + ": unknown function '" + std::string(field[0]) + "' (ln, exp, arctan, sin, cos)";
      return {};
    }
    if (field[1] != "+" && field[1] != "-") {
      error = quoted + ": the sign is + or -";
      return {};
    }
    const int sign = field[1] == "-" ? -1 : 1;
    long long e_low = 0;
    long long e_high = 0;
    // These are the limits of the format, not of the function: arctan:+:30..45:* passes here and
    // is refused below at exponent 40.
    if (!ParseSpan(field[2], "..", e_low, e_high) || e_low < -128 || e_high > 126) {
      error = quoted + ": the exponent is a number or LOW..HIGH in -128..126";
      return {};
    }
    for (long long e = e_low; e <= e_high; ++e) {
      const std::optional<Binade> binade = FindBinade(*fn, sign, static_cast<int>(e));
      if (!binade) {
        error = quoted + ": " + FunctionName(*fn) + " of sign " + std::string(field[1]) + " exponent " +
                std::to_string(e) + " is outside what needs checking (see --help for the domain)";
        return {};
      }
      // Slices are counted anew for each exponent because binades differ in length: with 28 bits,
      // exp:+:5..6:900 fits exponent 5 but is refused at 6. The count is signed so that a negative
      // slice can be compared and refused.
      const long long slices = static_cast<long long>(SlicesOf(*binade, slice_bits));
      long long s_low = 0;
      long long s_high = slices - 1;
      if (field[3] != "*" && !ParseSpan(field[3], "-", s_low, s_high)) {
        error = quoted + ": the slice is a number, LOW-HIGH or *";
        return {};
      }
      if (s_low < 0 || s_high >= slices) {
        error = quoted + ": slice out of range: exponent " + std::to_string(e) + " has slices 0 to " +
                std::to_string(slices - 1) + " of 2^" + std::to_string(slice_bits) + " arguments";
        return {};
      }
      for (long long s = s_low; s <= s_high; ++s) {
        units.push_back({*fn, sign, static_cast<int>(e), static_cast<std::uint64_t>(s)});
      }
    }
  }
  return units;
}

}  // namespace kluven::verify
