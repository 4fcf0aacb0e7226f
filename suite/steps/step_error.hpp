// The error of each of the kernel's steps along an arithmetic's own run,
// against MPFR, and the final error that each step causes alone.
//
// An arithmetic comes as an adapter:
//   Real                                           its number type, with the kernel's operations
//   int Bits() const                               its significand precision p
//   Real One() const                               the start value
//   MpfrReal Exact(const Real&, mpfr_prec_t) const the value, exactly, at a precision of p or more
//   Real Rounded(const MpfrReal&) const            the value of the type nearest to it
//
// Local error: at every iteration, each step's result against the exact
// result of the same operation on the same operands (MPFR at 2p + 30 bits),
// in ulps of p bits at the exact result, and against MPFR's correctly
// rounded result at p bits. An exact result of 0 (ln 1) must be met
// exactly: anything else is an infinite error.
//
// Attribution: for each step s, the kernel in MPFR at 2p + 30 bits with
// every step exact but s, which errs as it does in the arithmetic: its
// operands rounded to the type, the step done in the type, and that result's
// difference from the exact result of the rounded operands added to the
// exact result of the operands carried. So the run holds s's own error and
// not the rounding of its operands to the type, which the steps before s
// cause in the arithmetic's run. The error s causes alone is that run's
// final A less the final A of the run with every step exact.
//
// Replay: the same exact runs, but s carries the very errors the arithmetic
// made in it along its own run (on its own operands), the two runs side by
// side. Their parts add up to the arithmetic's own error but for terms of
// second order in the errors, which are what the replay's interaction holds.
#pragma once

#include "kernel/kernel.hpp"
#include "suite/arithmetics/arithmetic.hpp"
#include "suite/arithmetics/mpfr_real.hpp"
#include "suite/steps/steps_report.hpp"

#include <mpfr.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

// MPFR's precision for the exact results of a p-bit arithmetic.
inline int ReferenceBits(int bits) { return 2 * bits + 30; }

// a - expected, exact in MPFR.
inline MpfrReal ExactError(const MpfrReal& a, std::int32_t expected) {
  MpfrReal difference(0, mpfr_get_prec(a.Get()) + 64);
  mpfr_sub_si(difference.Get(), a.Get(), expected, MPFR_RNDN);
  return difference;
}

inline double ToDouble(const MpfrReal& x) { return mpfr_get_d(x.Get(), MPFR_RNDN); }

// a - b at `bits`.
inline MpfrReal Difference(const MpfrReal& a, const MpfrReal& b, mpfr_prec_t bits) {
  MpfrReal difference(0, bits);
  mpfr_sub(difference.Get(), a.Get(), b.Get(), MPFR_RNDN);
  return difference;
}

// (computed - exact) in ulps of `bits` at `exact`.
inline double UlpsOff(const MpfrReal& computed, const MpfrReal& exact, int bits) {
  if (mpfr_zero_p(exact.Get())) {
    return mpfr_zero_p(computed.Get()) ? 0.0 : std::copysign(HUGE_VAL, ToDouble(computed));
  }
  MpfrReal off = Difference(computed, exact, mpfr_get_prec(exact.Get()));
  mpfr_mul_2si(off.Get(), off.Get(), bits - mpfr_get_exp(exact.Get()), MPFR_RNDN);
  return ToDouble(off);
}

// part / whole in double, NaN when whole is 0. In MPFR, since the parts of
// a wide arithmetic's error can lie below double's range.
inline double ShareOf(const MpfrReal& part, const MpfrReal& whole) {
  if (mpfr_zero_p(whole.Get())) {
    return NAN;
  }
  MpfrReal share(0, 64);
  mpfr_div(share.Get(), part.Get(), whole.Get(), MPFR_RNDN);
  return ToDouble(share);
}

// `x` to `digits` significant digits.
inline std::string DigitsOf(const MpfrReal& x, int digits) {
  char text[400];
  const int length = mpfr_snprintf(text, sizeof text, "%.*Rg", digits, x.Get());
  if (length < static_cast<int>(sizeof text)) {
    return text;
  }
  std::vector<char> longer(static_cast<std::size_t>(length) + 1);
  mpfr_snprintf(longer.data(), longer.size(), "%.*Rg", digits, x.Get());
  return longer.data();
}

// The local errors of one step over the iterations.
struct StepTally {
  double largest = -1;
  double sum = 0;
  std::int64_t correct = 0;
  std::int32_t worstIteration = 0;
  std::string worstInput;
  double worstUlp = 0;
};

template <typename Adapter>
class StepMeasurement {
 public:
  using Real = typename Adapter::Real;

  explicit StepMeasurement(const Adapter& adapter)
      : adapter_(adapter), bits_(adapter.Bits()), referenceBits_(ReferenceBits(bits_)) {}

  // The arithmetic's own run of `iterations` with each step's local error;
  // the tallies are kept, the final error returned.
  MpfrReal RunOwn(std::int32_t iterations) {
    Real a = adapter_.One();
    for (iteration_ = 1; iteration_ <= iterations; ++iteration_) {
      a = IterateKernel(
          a, [this](Step step, const Real& result, const Real& x, const Real& y) { Tally(step, result, x, y); });
    }
    return ExactError(adapter_.Exact(a, bits_), iterations + 1);
  }

  // The same run without measuring: its final error.
  MpfrReal OwnError(std::int32_t iterations) const {
    Real a = adapter_.One();
    for (std::int32_t i = 1; i <= iterations; ++i) {
      a = IterateKernel(a);
    }
    return ExactError(adapter_.Exact(a, bits_), iterations + 1);
  }

  // The final A of the exact run in which `erring` alone errs (with none,
  // the exact run itself, whose A differs from N + 1 by the reference's own
  // rounding alone).
  MpfrReal FinalAlone(std::optional<Step> erring, std::int32_t iterations) const {
    MpfrReal a(1, referenceBits_);
    for (std::int32_t i = 1; i <= iterations; ++i) {
      a = IterateKernel(a, [this, erring](Step step, MpfrReal& result, const MpfrReal& x, const MpfrReal& y) {
        if (step == erring) {
          AddOwnError(step, result, x, y);
        }
      });
    }
    return a;
  }

  // The final A of the exact runs in which one step, each in turn (in
  // kSteps' order), carries the errors the arithmetic made in it along its
  // own run, run beside it.
  std::vector<MpfrReal> FinalsReplayed(std::int32_t iterations) const {
    std::vector<MpfrReal> finals(kSteps.size(), MpfrReal(1, referenceBits_));
    std::vector<MpfrReal> errors(kSteps.size(), MpfrReal(0, referenceBits_));
    Real a = adapter_.One();
    for (std::int32_t i = 1; i <= iterations; ++i) {
      a = IterateKernel(a, [this, &errors](Step step, const Real& result, const Real& x, const Real& y) {
        errors[static_cast<std::size_t>(step)] = StepError(step, result, x, y);
      });
      for (const Step erring : kSteps) {
        MpfrReal& run = finals[static_cast<std::size_t>(erring)];
        run = IterateKernel(run, [erring, &errors](Step step, MpfrReal& result, const MpfrReal&, const MpfrReal&) {
          if (step == erring) {
            mpfr_add(result.Get(), result.Get(), errors[static_cast<std::size_t>(step)].Get(), MPFR_RNDN);
          }
        });
      }
    }
    return finals;
  }

  const StepTally& TallyOf(Step step) const { return tallies_[static_cast<std::size_t>(step)]; }
  int ReferencePrecision() const { return referenceBits_; }

 private:
  void Tally(Step step, const Real& result, const Real& x, const Real& y) {
    const MpfrReal exact = ApplyKernelStep(step, adapter_.Exact(x, referenceBits_), adapter_.Exact(y, referenceBits_));
    const MpfrReal rounded = ApplyKernelStep(step, adapter_.Exact(x, bits_), adapter_.Exact(y, bits_));
    const MpfrReal computed = adapter_.Exact(result, bits_);
    const double ulps = UlpsOff(computed, exact, bits_);
    StepTally& tally = tallies_[static_cast<std::size_t>(step)];
    tally.sum += std::fabs(ulps);
    tally.correct += mpfr_equal_p(computed.Get(), rounded.Get()) ? 1 : 0;
    if (std::fabs(ulps) > tally.largest) {
      tally.largest = std::fabs(ulps);
      tally.worstUlp = ulps;
      tally.worstIteration = iteration_;
      tally.worstInput = InputText(step, x, y);
    }
  }

  std::string InputText(Step step, const Real& x, const Real& y) const {
    const int digits = DecimalDigitsFor(bits_);
    const std::string first = DigitsOf(adapter_.Exact(x, bits_), digits);
    return step == Step::Divide ? first + " / " + DigitsOf(adapter_.Exact(y, bits_), digits) : first;
  }

  // The step's `result` on x and y less its exact result on them.
  MpfrReal StepError(Step step, const Real& result, const Real& x, const Real& y) const {
    const MpfrReal exact = ApplyKernelStep(step, adapter_.Exact(x, referenceBits_), adapter_.Exact(y, referenceBits_));
    return Difference(adapter_.Exact(result, referenceBits_), exact, referenceBits_);
  }

  // Adds to `result`, the exact result of the step on x and y, the error
  // the arithmetic makes in it on x and y rounded to its type.
  void AddOwnError(Step step, MpfrReal& result, const MpfrReal& x, const MpfrReal& y) const {
    const Real xr = adapter_.Rounded(x);
    const Real yr = adapter_.Rounded(y);
    const MpfrReal error = StepError(step, ApplyKernelStep(step, xr, yr), xr, yr);
    mpfr_add(result.Get(), result.Get(), error.Get(), MPFR_RNDN);
  }

  const Adapter& adapter_;
  int bits_;
  int referenceBits_;
  std::int32_t iteration_ = 0;
  StepTally tallies_[kSteps.size()];
};

// The local error figures of the arithmetic `name` over `iterations`, and
// its final error; no attribution yet.
template <typename Adapter>
ArithmeticSteps MeasureLocalErrors(const Adapter& adapter, const std::string& name, std::int32_t iterations) {
  StepMeasurement<Adapter> measurement(adapter);
  ArithmeticSteps result;
  result.name = name;
  result.precisionBits = adapter.Bits();
  result.referenceBits = measurement.ReferencePrecision();
  result.error = ToDouble(measurement.RunOwn(iterations));
  for (const Step step : kSteps) {
    const StepTally& tally = measurement.TallyOf(step);
    StepFigures figures;
    figures.step = step;
    figures.maxUlp = tally.largest;
    figures.meanUlp = tally.sum / iterations;
    figures.correctlyRounded = static_cast<double>(tally.correct) / iterations;
    figures.worstIteration = tally.worstIteration;
    figures.worstInput = tally.worstInput;
    figures.worstUlp = tally.worstUlp;
    result.steps.push_back(figures);
  }
  return result;
}

// The parts of `own`, the arithmetic's final error, that `finals` less
// `exact` make: into each step's figures through `parts`, and the rest.
struct Parts {
  double StepFigures::*error;
  double StepFigures::*share;
};

inline void SetParts(const std::vector<MpfrReal>& finals, const MpfrReal& exact, const MpfrReal& own, Parts parts,
                     std::vector<StepFigures>& steps, double& interaction, double& interactionShare) {
  const mpfr_prec_t bits = mpfr_get_prec(exact.Get());
  MpfrReal sum(0, bits);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const MpfrReal part = Difference(finals[i], exact, bits);
    steps[i].*parts.error = ToDouble(part);
    steps[i].*parts.share = ShareOf(part, own);
    mpfr_add(sum.Get(), sum.Get(), part.Get(), MPFR_RNDN);
  }
  const MpfrReal rest = Difference(own, sum, bits);
  interaction = ToDouble(rest);
  interactionShare = ShareOf(rest, own);
}

// Each step's part of the final error of `result`, measured over the same
// `iterations`, both ways; `afterPhase` is called after the exact run, each
// step's run alone and the replay.
template <typename Adapter>
void AttributeFinalError(const Adapter& adapter, std::int32_t iterations, ArithmeticSteps& result,
                         const std::function<void()>& afterPhase) {
  const StepMeasurement<Adapter> measurement(adapter);
  const MpfrReal own = measurement.OwnError(iterations);
  const MpfrReal exact = measurement.FinalAlone(std::nullopt, iterations);
  afterPhase();
  std::vector<MpfrReal> finals;
  for (const Step step : kSteps) {
    finals.push_back(measurement.FinalAlone(step, iterations));
    afterPhase();
  }
  SetParts(finals, exact, own, {&StepFigures::errorAlone, &StepFigures::share}, result.steps, result.interaction,
           result.interactionShare);
  SetParts(measurement.FinalsReplayed(iterations), exact, own,
           {&StepFigures::errorReplayed, &StepFigures::shareReplayed}, result.steps, result.interactionReplayed,
           result.interactionReplayedShare);
  afterPhase();
}

// Every figure; `afterPhase` is called kStepPhases times: after the
// arithmetic's own run, the exact run, each step's run alone and the replay.
template <typename Adapter>
ArithmeticSteps MeasureSteps(const Adapter& adapter, const std::string& name, std::int32_t iterations,
                             const std::function<void()>& afterPhase = [] {}) {
  ArithmeticSteps result = MeasureLocalErrors(adapter, name, iterations);
  afterPhase();
  AttributeFinalError(adapter, iterations, result, afterPhase);
  return result;
}

}  // namespace kluven::suite
