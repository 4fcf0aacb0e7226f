/*
 * Reads the calling thread's CPU time and involuntary switches from the system, one call for each,
 * so either can fail without losing the other.
 */
#include "suite/measure/thread_usage.hpp"

#include <sys/resource.h>
#include <time.h>

namespace kluven::suite {

ThreadUsage HostThreadUsage::Now() {
  ThreadUsage usage;
  timespec cpu{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0) {
    // Widened before multiplying, so that the product is computed in 64 bits.
    usage.cpuNs = static_cast<std::int64_t>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
  }
#if defined(RUSAGE_THREAD)
  rusage own{};
  if (getrusage(RUSAGE_THREAD, &own) == 0) {
    usage.involuntarySwitches = own.ru_nivcsw;
  }
#endif
  return usage;
}

}  // namespace kluven::suite
