// The timing of the suite, free of any output format.
//
// Each arithmetic first runs its warm-up passes, then is calibrated: a
// sample times a batch of whole kernel runs (each from 1), as many as make
// it last at least the minimum sample time; with `equalSamples`, each is
// then lengthened to the longest arithmetic's sample. Then come rounds: a round
// times one sample of every arithmetic, in a fresh random order each round
// (seeded), so that drift, frequency changes and the neighbours' load fall
// on all arithmetics alike, and ratios can be formed per round. Given a
// placement, round k runs on the k-th processor the process may use, in
// turn (see processors.hpp). Rounds go on until there are at least
// `minRounds` and they have lasted at least `minSeconds`.
#pragma once

#include "suite/arithmetics/arithmetic.hpp"
#include "suite/base/clock.hpp"
#include "suite/base/progress.hpp"
#include "suite/measure/counters.hpp"
#include "suite/measure/processors.hpp"
#include "suite/measure/thread_usage.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace kluven::suite {

struct MeasurementPlan {
  std::int32_t iterations = 0;
  int warmupPasses = 0;
  int minRounds = 1;
  int maxRounds = 1;
  double minSeconds = 0;
  std::chrono::nanoseconds minSample{0};
  // Every sample at least as long as the longest one the calibration
  // gave (see Measure).
  bool equalSamples = false;
  std::uint64_t seed = 0;
  // For the progress line: what follows the rounds, in passes of each
  // arithmetic (the plot).
  double passesAfter = 0;
};

// A sample batches at most this many kernel iterations, so that a clock
// that does not move cannot make the calibration grow without end.
inline constexpr std::int64_t kMaxBatchIterations = 100000000;

// The calibration times this many trials of the batch it found and takes
// their median: one trial lengthened by an interruption cannot leave the
// samples short.
inline constexpr int kCalibrationTrials = 3;

// A sample is contended when the thread was switched out in it, or its wall
// time exceeds its CPU time by more than this share of the wall time.
inline constexpr double kContendedShare = 0.02;

// Rounds stop when this many have passed and the clock has not moved.
inline constexpr int kStalledClockRounds = 100;

struct ArithmeticSamples {
  std::int64_t batch = 1;            // kernel runs per sample
  double calibratedPassNs = 0;       // a pass's time as the calibration saw it
  std::vector<double> passNs;        // per round: the sample's time over its batch
  std::vector<double> cpuPassNs;     // per round: the sample's CPU time over its batch, when read
  std::int64_t contended = 0;        // samples that shared their processor
  std::optional<CounterReading> countersPerPass;  // the mean over all samples, when counted
};

struct Measurement {
  std::vector<ArithmeticSamples> arithmetics;  // in the order given
  int rounds = 0;
  int processors = 1;               // the rounds were spread over this many
  std::int64_t clockStepsBack = 0;  // readings earlier than the one before
  bool clockStalled = false;        // no time passed over the calibration or kStalledClockRounds rounds
};

// Measures `arithmetics` by `plan` on `clock`; `counters` may be null, and
// so may `placement` (the rounds then stay where the scheduler puts them)
// and `usage` (no CPU time nor contention is then read).
Measurement Measure(const std::vector<Arithmetic*>& arithmetics, const MeasurementPlan& plan, SuiteClock& clock,
                    HardwareCounters* counters, Progress& progress, ProcessorPlacement* placement = nullptr,
                    ThreadUsageClock* usage = nullptr);

}  // namespace kluven::suite
