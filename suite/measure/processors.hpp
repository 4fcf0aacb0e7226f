// Where the measuring thread runs.
//
// On a shared or virtual machine one processor can be steadily faster or
// slower than another for a while (a busy neighbour on the same physical
// core, a host that gives it less), and the scheduler keeps a run of a
// second or two on one of them. Two runs then disagree by more than either
// run's interval says, because each measured one processor's state. So the
// rounds are spread over every processor the process may use, round k on
// the k-th of them: each run samples them all, and the interval shows how
// much they differ. A process pinned to one processor stays there.
#pragma once

#include <sched.h>

#include <vector>

namespace kluven::suite {

// An interface, so that a test can see the moves without making them.
class ProcessorPlacement {
 public:
  virtual ~ProcessorPlacement() = default;
  virtual std::vector<int> Allowed() const = 0;  // ascending, as the process was started
  virtual void MoveTo(int processor) = 0;        // the calling thread on that processor alone
  virtual void Restore() = 0;                    // the calling thread on all of Allowed() again
};

// The host's: the calling thread's affinity mask as it is at construction.
class HostPlacement final : public ProcessorPlacement {
 public:
  HostPlacement();
  std::vector<int> Allowed() const override;
  void MoveTo(int processor) override;
  void Restore() override;

 private:
  cpu_set_t allowed_;
  bool known_ = false;  // the mask could be read
};

}  // namespace kluven::suite
