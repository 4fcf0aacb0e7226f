// Workers that are threads of this process, each checking one unit at a time.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "verify/run/transport.hpp"

namespace kluven::verify {

class ThreadTransport : public Transport {
 public:
  ThreadTransport(int threads, const CheckSettings& check);
  ~ThreadTransport() override;  // releases every worker and waits for them
  ThreadTransport(const ThreadTransport&) = delete;
  ThreadTransport& operator=(const ThreadTransport&) = delete;

  int Workers() const override { return static_cast<int>(slots_.size()); }
  std::optional<WorkerReport> Next(Clock::time_point until) override;
  void Assign(int worker, const Unit& unit) override;
  void Release(int worker) override;

 private:
  struct Slot {
    std::optional<Unit> unit;
    bool released = false;
  };
  void Work(int worker);

  CheckSettings check_;
  std::mutex mutex_;
  std::condition_variable to_workers_;
  std::condition_variable to_coordinator_;
  std::vector<Slot> slots_;
  std::deque<WorkerReport> reports_;
  std::vector<std::thread> threads_;
};

}  // namespace kluven::verify
