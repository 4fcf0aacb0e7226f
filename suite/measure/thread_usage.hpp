// What the measuring thread itself was given: its CPU time and how often
// the scheduler took the processor from it. Beside the wall clock, per
// sample, it tells a sample that shared its processor (wall time beyond CPU
// time, or an involuntary switch) from one that ran alone. An interface, so
// that a test can hand the measurement a thread that was interrupted.
#pragma once

#include <cstdint>

namespace kluven::suite {

struct ThreadUsage {
  std::int64_t cpuNs = 0;                // CPU time of the thread
  std::int64_t involuntarySwitches = 0;  // switched out while it could run
};

class ThreadUsageClock {
 public:
  virtual ~ThreadUsageClock() = default;
  virtual ThreadUsage Now() = 0;
};

// The calling thread's: clock_gettime(CLOCK_THREAD_CPUTIME_ID) and
// getrusage(RUSAGE_THREAD).ru_nivcsw; zeros where they cannot be read.
class HostThreadUsage final : public ThreadUsageClock {
 public:
  ThreadUsage Now() override;
};

}  // namespace kluven::suite
