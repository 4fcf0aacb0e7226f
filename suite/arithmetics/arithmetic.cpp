#include "suite/arithmetics/arithmetic.hpp"

#include "suite/base/quoted.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace kluven::suite {

int DecimalDigitsFor(int bits) { return 1 + static_cast<int>(std::ceil(bits * std::log10(2.0))); }

Accuracy AccuracyOf(std::string finalA, double error, std::int32_t iterations, int precisionBits) {
  Accuracy accuracy;
  accuracy.finalA = std::move(finalA);
  accuracy.error = error;
  accuracy.relativeError = error / (static_cast<double>(iterations) + 1);
  accuracy.bitsOfAgreement =
      error == 0 ? precisionBits : -std::log2(std::fabs(accuracy.relativeError));
  return accuracy;
}

std::vector<std::string> AvailableArithmetics() {
  std::vector<std::string> names;
  std::string unused;
  for (const char* name : {"float", "double", "extended", "binary128", "real48"}) {
    if (MakeArithmetic(name, unused) != nullptr) {
      names.emplace_back(name);
    }
  }
  const std::string mpfr = "mpfr:" + std::to_string(kDefaultMpfrBits);
  if (MakeArithmetic(mpfr, unused) != nullptr) {
    names.push_back(mpfr);
  }
  return names;
}

namespace {

// The precision of "mpfr:BITS", or the problem with it.
std::unique_ptr<Arithmetic> MakeMpfrNamed(const std::string& bitsText, std::string& problem) {
  if (bitsText.empty() || bitsText.find_first_not_of("0123456789") != std::string::npos) {
    problem = "mpfr precision " + Quoted(bitsText) + " is not a whole number";
    return nullptr;
  }
  const int bits = bitsText.size() <= 5 ? std::atoi(bitsText.c_str()) : kMaxMpfrBits + 1;
  if (bits < kMinMpfrBits || bits > kMaxMpfrBits) {
    problem = "mpfr precision " + bitsText + " is out of range " + std::to_string(kMinMpfrBits) + ".." +
              std::to_string(kMaxMpfrBits);
    return nullptr;
  }
  auto arithmetic = MakeMpfr(bits);
  if (arithmetic == nullptr) {
    problem = "this build has no mpfr arithmetic";
  }
  return arithmetic;
}

}  // namespace

std::unique_ptr<Arithmetic> MakeArithmetic(const std::string& name, std::string& problem) {
  const std::string mpfrPrefix = "mpfr:";
  if (name.starts_with(mpfrPrefix)) {
    return MakeMpfrNamed(name.substr(mpfrPrefix.size()), problem);
  }
  const std::pair<const char*, std::unique_ptr<Arithmetic> (*)()> families[] = {
      {"float", MakeFloat},         {"double", MakeDouble}, {"extended", MakeExtended},
      {"binary128", MakeBinary128}, {"real48", MakeReal48},
  };
  for (const auto& [familyName, make] : families) {
    if (name == familyName) {
      auto arithmetic = make();
      if (arithmetic == nullptr) {
        problem = "this build has no " + name + " arithmetic";
      }
      return arithmetic;
    }
  }
  problem = "unknown arithmetic " + Quoted(name);
  return nullptr;
}

}  // namespace kluven::suite
