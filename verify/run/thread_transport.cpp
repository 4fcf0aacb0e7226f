#include "verify/run/thread_transport.hpp"

#include <algorithm>

#include "verify/reference/reference.hpp"

namespace kluven::verify {

ThreadTransport::ThreadTransport(int threads, const CheckSettings& check)
    : check_(check), slots_(static_cast<std::size_t>(std::max(1, threads))) {
  threads_.reserve(slots_.size());
  for (int w = 0; w < Workers(); ++w) {
    threads_.emplace_back([this, w] { Work(w); });
  }
}

ThreadTransport::~ThreadTransport() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (Slot& slot : slots_) {
      slot.released = true;
    }
  }
  to_workers_.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
}

void ThreadTransport::Work(int worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = slots_[static_cast<std::size_t>(worker)];
  reports_.push_back({worker, false, {}, false});
  to_coordinator_.notify_one();
  for (;;) {
    to_workers_.wait(lock, [&] { return slot.unit || slot.released; });
    if (slot.released) {
      break;
    }
    const Unit unit = *slot.unit;
    slot.unit.reset();
    lock.unlock();
    UnitResult result = CheckUnit(unit, check_);
    lock.lock();
    reports_.push_back({worker, true, std::move(result), false});
    to_coordinator_.notify_one();
  }
  lock.unlock();
  ReleaseThreadCaches();
}

std::optional<WorkerReport> ThreadTransport::Next(Clock::time_point until) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!to_coordinator_.wait_until(lock, until, [&] { return !reports_.empty(); })) {
    return std::nullopt;
  }
  WorkerReport report = std::move(reports_.front());
  reports_.pop_front();
  return report;
}

void ThreadTransport::Assign(int worker, const Unit& unit) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    slots_[static_cast<std::size_t>(worker)].unit = unit;
  }
  to_workers_.notify_all();
}

void ThreadTransport::Release(int worker) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    slots_[static_cast<std::size_t>(worker)].released = true;
  }
  to_workers_.notify_all();
}

}  // namespace kluven::verify
