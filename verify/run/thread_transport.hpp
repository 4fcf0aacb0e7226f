// Workers that are threads of this process, each checking one unit at a time.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "verify/run/transport.hpp"

namespace kluven::verify {

class ThreadTransport : public Transport {
 public:
  // Throws std::system_error when a thread cannot be started.
  ThreadTransport(int threads, const CheckSettings& check);
  // Releases every worker and waits for those not in a unit; those still in
  // one (a run ended on them) are left to end with the process.
  ~ThreadTransport() override;
  ThreadTransport(const ThreadTransport&) = delete;
  ThreadTransport& operator=(const ThreadTransport&) = delete;

  int Workers() const override { return static_cast<int>(shared_->slots.size()); }
  std::optional<WorkerReport> Next(Clock::time_point until) override;
  void Assign(int worker, const Unit& unit) override;
  void Release(int worker) override;

 private:
  struct Slot {
    std::optional<Unit> unit;
    bool working = false;
    bool released = false;
  };
  // Shared with the threads, which may outlive the transport.
  struct Shared {
    CheckSettings check;
    std::mutex mutex;
    std::condition_variable toWorkers;
    std::condition_variable toCoordinator;
    std::vector<Slot> slots;
    std::deque<WorkerReport> reports;
  };
  static void Work(const std::shared_ptr<Shared>& shared, int worker);
  void ReleaseAndJoin();

  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> threads_;
};

}  // namespace kluven::verify
