// What --steps finds: for each arithmetic, the error of each of the kernel's
// steps along its own run, and how much of the final error each step causes
// alone.
#pragma once

#include "kernel/kernel.hpp"
#include "suite/measure/host_info.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kluven::suite {

// The kernel's operations, in the order the reports list them. The kernel
// itself forms cos before sin (see IterateKernel).
using Step = KernelStep;

inline constexpr std::array<Step, 9> kSteps = {Step::Square, Step::Sqrt, Step::Ln,     Step::Exp,    Step::Arctan,
                                               Step::Sin,    Step::Cos,  Step::Divide, Step::PlusOne};

// "square", "sqrt", "ln", "exp", "arctan", "sin", "cos", "divide", "+1".
const char* StepName(Step step);

struct StepFigures {
  Step step = Step::Square;
  // The step's result against the correctly rounded one of the same input,
  // in ulps of the arithmetic's precision, over every iteration.
  double maxUlp = 0;            // largest |error|
  double meanUlp = 0;           // mean |error|
  double correctlyRounded = 0;  // share of the iterations, 0 to 1
  std::int32_t worstIteration = 0;
  std::string worstInput;  // the operands of the largest error, every digit the type holds
  double worstUlp = 0;     // that error, signed
  // The final A - (N + 1) of the run in which this step alone errs as it
  // does in the arithmetic, every other step exact; and its share of `error`.
  double errorAlone = 0;
  double share = 0;  // NaN when the arithmetic's own error is 0
  // The same, the run carrying the errors the arithmetic made in this step
  // along its own run.
  double errorReplayed = 0;
  double shareReplayed = 0;
};

struct ArithmeticSteps {
  std::string name;
  int precisionBits = 0;
  int referenceBits = 0;  // MPFR's precision for the exact results
  double error = 0;       // the arithmetic's own final A - (N + 1)
  std::vector<StepFigures> steps;  // one per step, in kSteps' order
  double interaction = 0;          // error less the sum of every errorAlone
  double interactionShare = 0;     // interaction / error; NaN when error is 0
  double interactionReplayed = 0;  // error less the sum of every errorReplayed
  double interactionReplayedShare = 0;
};

// An arithmetic left out and why, or how one came (through the plugin
// interface).
struct StepNote {
  std::string arithmetic;
  std::string text;
};

struct StepsReport {
  std::string version;
  HostInfo host;
  std::int32_t iterations = 0;
  std::vector<ArithmeticSteps> results;
  std::vector<StepNote> notes;
};

// Each note as a line "kluven_suite: note: NAME: TEXT\n", as the table
// prints them on standard error.
std::string NoteLines(const StepsReport& report);

// The step with the largest local error, and the one whose error alone is
// the largest part of the final error (by magnitude); the first of equals.
const StepFigures& LargestLocalError(const ArithmeticSteps& result);
const StepFigures& LargestShare(const ArithmeticSteps& result);

// Percent with `decimals`, never shown as 100 when below it; "-" for NaN.
std::string PercentText(double share, int decimals);

}  // namespace kluven::suite
