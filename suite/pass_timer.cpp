/*
 * Runs one arithmetic's warm-up and timed passes in a single sequence, with progress reported
 * between passes so that its cost stays out of the returned durations.
 */
#include "suite/pass_timer.hpp"

#include <chrono>

namespace kluven::suite {

std::vector<std::int64_t> TimePasses(Arithmetic& arithmetic, const PassPlan& plan, Progress& progress,
                                     double secondsAfter) {
  using Clock = Progress::Clock;
  const std::string name = arithmetic.Name();
  const int allPasses = plan.warmupPasses + plan.timedPasses;
  const Clock::time_point begin = Clock::now();
  // The progress line's estimate: the mean pass so far times the passes left.
  const auto report = [&](int passesDone, Clock::time_point now) {
    if (progress.Enabled()) {
      const double secondsSoFar = std::chrono::duration<double>(now - begin).count();
      // Callers pass at least 1 for passesDone, so the division is defined. With 2 of 17 passes
      // done in 4 s, this gives 4 / 2 * 15 = 30 s plus secondsAfter.
      const double secondsLeft = secondsSoFar / passesDone * (allPasses - passesDone) + secondsAfter;
      progress.Update(name, passesDone, allPasses, secondsLeft, now);
    }
  };
  for (int pass = 1; pass <= plan.warmupPasses; ++pass) {
    arithmetic.RunPass(plan.iterations);
    report(pass, Clock::now());
  }
  // A negative timedPasses would convert to a huge size here; zero returns an empty vector.
  std::vector<std::int64_t> durations(static_cast<std::size_t>(plan.timedPasses));
  for (std::size_t pass = 0; pass < durations.size(); ++pass) {
    const Clock::time_point start = Clock::now();
    arithmetic.RunPass(plan.iterations);
    const Clock::time_point stop = Clock::now();
    durations[pass] = std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
    // Reuses stop, already stored; after 2 warm-ups, index 0 reports 3 passes done.
    report(plan.warmupPasses + static_cast<int>(pass) + 1, stop);
  }
  return durations;
}

}  // namespace kluven::suite
