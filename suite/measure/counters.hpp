// Hardware counters of the calling thread (Linux perf_event_open): cycles
// and instructions in user space, as one group, started and stopped around
// each sample. Where the host has none (many virtual machines, a strict
// perf_event_paranoid, another system) Open says why.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kluven::suite {

struct CounterReading {
  double cycles = 0;        // scaled up when the group was multiplexed
  double instructions = 0;
};

class HardwareCounters {
 public:
  virtual ~HardwareCounters() = default;
  virtual void Start() = 0;
  virtual CounterReading Stop() = 0;
};

// The counters, or nullptr with `why` naming the cause in one line.
std::unique_ptr<HardwareCounters> OpenHardwareCounters(std::string& why);

}  // namespace kluven::suite
