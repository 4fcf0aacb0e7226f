/*
 * Counts the CPU cycles and instructions the calling thread spends in user space between Start and
 * Stop, through Linux perf events. Both events are opened as one group led by the cycle counter,
 * so a single descriptor resets, enables, disables and reads the pair. Where the perf header is
 * not there at build time, another definition of the opening function is compiled that gives only
 * a reason.
 */
#include "suite/measure/counters.hpp"

#include <cerrno>
#include <cstring>

#if defined(__linux__) && __has_include(<linux/perf_event.h>)
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#define KLUVEN_SUITE_HAS_PERF 1
#endif

namespace kluven::suite {

#if defined(KLUVEN_SUITE_HAS_PERF)
namespace {

int OpenCounter(std::uint64_t config, int groupLeader) {
  perf_event_attr attr{};
  attr.type = PERF_TYPE_HARDWARE;
  attr.size = sizeof attr;
  attr.config = config;
  // Only the leader starts disabled: a group member counts only while its leader does, so nothing
  // runs before Start.
  attr.disabled = groupLeader == -1 ? 1 : 0;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  attr.read_format = PERF_FORMAT_GROUP | PERF_FORMAT_TOTAL_TIME_ENABLED | PERF_FORMAT_TOTAL_TIME_RUNNING;
  // Process 0 with processor -1 follows the calling thread to whichever processor it runs on.
  return static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, groupLeader, 0));
}

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return std::string("perf_event_open: ") + std::strerror(error) +
             " (see /proc/sys/kernel/perf_event_paranoid)";
    default:
      return std::string("perf_event_open: ") + std::strerror(error) + " (no hardware counters here)";
  }
}

class PerfCounters final : public HardwareCounters {
 public:
  PerfCounters(int cycles, int instructions) : cycles_(cycles), instructions_(instructions) {}
  ~PerfCounters() override {
    ::close(instructions_);
    ::close(cycles_);
  }
  // The object owns both descriptors, and a copy would close them a second time.
  PerfCounters(const PerfCounters&) = delete;
  PerfCounters& operator=(const PerfCounters&) = delete;

  void Start() override {
    ::ioctl(cycles_, PERF_EVENT_IOC_RESET, PERF_IOC_FLAG_GROUP);
    ::ioctl(cycles_, PERF_EVENT_IOC_ENABLE, PERF_IOC_FLAG_GROUP);
  }
  CounterReading Stop() override {
    ::ioctl(cycles_, PERF_EVENT_IOC_DISABLE, PERF_IOC_FLAG_GROUP);
    // nr, time_enabled, time_running, then one value per counter.
    std::uint64_t values[5] = {};
    // A short read, or a group that never got onto the hardware, yields zeros; the latter would
    // otherwise divide by zero below.
    if (::read(cycles_, values, sizeof values) != static_cast<ssize_t>(sizeof values) || values[0] != 2 ||
        values[2] == 0) {
      return {};
    }
    // Enabled for 10 ms but running for 5 gives a scale of 2, so 3 million counted cycles are
    // reported as 6 million.
    const double scale = static_cast<double>(values[1]) / static_cast<double>(values[2]);
    return {static_cast<double>(values[3]) * scale, static_cast<double>(values[4]) * scale};
  }

 private:
  int cycles_;
  int instructions_;
};

}  // namespace

std::unique_ptr<HardwareCounters> OpenHardwareCounters(std::string& why) {
  const int cycles = OpenCounter(PERF_COUNT_HW_CPU_CYCLES, -1);
  if (cycles < 0) {
    why = Reason(errno);
    return nullptr;
  }
  const int instructions = OpenCounter(PERF_COUNT_HW_INSTRUCTIONS, cycles);
  if (instructions < 0) {
    // The reason is taken before the close, which may overwrite errno.
    why = Reason(errno);
    ::close(cycles);
    return nullptr;
  }
  return std::make_unique<PerfCounters>(cycles, instructions);
}

#else

std::unique_ptr<HardwareCounters> OpenHardwareCounters(std::string& why) {
  why = "no perf_event_open on this system";
  return nullptr;
}

#endif

}  // namespace kluven::suite
