// One arithmetic of the suite: a number type with its maths functions, run
// through the benchmark kernel from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kluven::suite {

// How far the final accumulator is from N + 1.
struct Accuracy {
  std::string finalA;      // every digit the type holds
  double error = 0;        // A - (N + 1)
  double relativeError = 0;
  double bitsOfAgreement = 0;  // -log2 |relative error|, the precision when the error is 0
};

class Arithmetic {
 public:
  virtual ~Arithmetic() = default;
  virtual std::string Name() const = 0;
  virtual int PrecisionBits() const = 0;
  // The shared library it came from through the plugin interface; empty
  // for the built-in ones.
  virtual std::string PluginPath() const { return ""; }
  // One whole kernel run of `iterations` from 1; its result is kept.
  virtual void RunPass(std::int32_t iterations) = 0;
  // The result of the last pass, which ran `iterations`.
  virtual Accuracy LastAccuracy(std::int32_t iterations) const = 0;
  // |A - (i + 1)| after each iteration i = 1..iterations (the same chain,
  // one iteration at a time), the largest in each of min(iterations,
  // columns) equal runs of iterations: column c holds the iterations i with
  // (i - 1) * count / iterations == c.
  virtual std::vector<double> ErrorTrajectory(std::int32_t iterations, std::size_t columns) const = 0;
};

// The accuracy figures of a final accumulator whose error `error` is known
// in double; `finalA` is its text.
Accuracy AccuracyOf(std::string finalA, double error, std::int32_t iterations, int precisionBits);

// Significant decimal digits that tell every value of a `bits`-bit binary
// significand apart: 1 + ceil(bits * log10 2).
int DecimalDigitsFor(int bits);

// An arithmetic's side for the step analysis, defined with the adapters
// (step_adapters.hpp) where the build has MPFR.
struct StepsSide;

// The arithmetics this build has, by name, in the order of the default list.
std::vector<std::string> AvailableArithmetics();

// The names --help lists: each family of this build by its name or form.
std::vector<std::string> ArithmeticNameForms();

// Whether the name stands for an arithmetic of this build; else `problem`
// says why (unknown, precision out of range, absent here).
bool CheckArithmeticName(const std::string& name, std::string& problem);

// The name of a checked name's rows: a plugin's own name, else the name.
std::string ArithmeticRowName(const std::string& name);

// The shared library of a checked "plugin:PATH": PATH; empty for the
// built-in arithmetics.
std::string PluginPathOf(const std::string& name);

// What the name stands for in this build: the arithmetic, or nothing with
// `problem` saying why.
std::unique_ptr<Arithmetic> MakeArithmetic(const std::string& name, std::string& problem);

// The step side of a checked name, or nothing with `note` saying why it has
// none.
std::shared_ptr<const StepsSide> MakeStepsSide(const std::string& name, std::string& note);

// The factories of each family; nullptr where this build lacks the type.
std::unique_ptr<Arithmetic> MakeFloat();
std::unique_ptr<Arithmetic> MakeDouble();
std::unique_ptr<Arithmetic> MakeExtended();
std::unique_ptr<Arithmetic> MakeBinary128();
std::unique_ptr<Arithmetic> MakeReal48();
std::unique_ptr<Arithmetic> MakeMpfr(int bits);

inline constexpr int kMinMpfrBits = 2;
inline constexpr int kMaxMpfrBits = 1024;
// The precision of the mpfr arithmetic in the default list.
inline constexpr int kDefaultMpfrBits = 113;

}  // namespace kluven::suite
