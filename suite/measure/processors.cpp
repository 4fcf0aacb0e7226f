#include "suite/measure/processors.hpp"

#include <cstddef>

namespace kluven::suite {

HostPlacement::HostPlacement() {
  CPU_ZERO(&allowed_);
  known_ = ::sched_getaffinity(0, sizeof allowed_, &allowed_) == 0;
}

std::vector<int> HostPlacement::Allowed() const {
  std::vector<int> processors;
  for (std::size_t cpu = 0; known_ && cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed_)) {
      processors.push_back(static_cast<int>(cpu));
    }
  }
  return processors;
}

// A move that the system refuses (a processor taken offline since the
// start) leaves the thread where it was: that round is timed there.
void HostPlacement::MoveTo(int processor) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(static_cast<std::size_t>(processor), &one);
  ::sched_setaffinity(0, sizeof one, &one);
}

void HostPlacement::Restore() {
  if (known_) {
    ::sched_setaffinity(0, sizeof allowed_, &allowed_);
  }
}

}  // namespace kluven::suite
