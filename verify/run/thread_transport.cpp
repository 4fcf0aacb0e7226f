/*
 * Runs one thread per worker slot and passes units and results between the threads and the caller
 * through one block guarded by a single mutex. A unit goes in through its worker's slot, and
 * reports come out of one queue that Next drains from the front. Each thread first queues a report
 * without a result, then alternates between waiting for a unit or its release and checking the
 * unit with the lock dropped.
 */
#include "verify/run/thread_transport.hpp"

#include <algorithm>

#include "verify/reference/reference.hpp"

namespace kluven::verify {

ThreadTransport::ThreadTransport(int threads, const CheckSettings& check) : shared_(std::make_shared<Shared>()) {
  shared_->check = check;
  // Zero or negative counts still give one slot. The vector gets its size before the first thread
  // starts, since Work holds a reference into it.
  shared_->slots.resize(static_cast<std::size_t>(std::max(1, threads)));
  threads_.reserve(shared_->slots.size());
  try {
    for (int w = 0; w < Workers(); ++w) {
      threads_.emplace_back([shared = shared_, w] { Work(shared, w); });
    }
  } catch (...) {
    ReleaseAndJoin();  // those started; the caller hears why the rest did not
    throw;
  }
}

void ThreadTransport::ReleaseAndJoin() {
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    for (Slot& slot : shared_->slots) {
      slot.released = true;
    }
  }
  shared_->toWorkers.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
  threads_.clear();
}

ThreadTransport::~ThreadTransport() {
  std::vector<bool> working;
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    for (Slot& slot : shared_->slots) {
      slot.released = true;
      // Read under the same lock that sets the release: a worker not in a unit now cannot start
      // one later, so its join is short.
      working.push_back(slot.working);
    }
  }
  shared_->toWorkers.notify_all();
  for (std::size_t t = 0; t < threads_.size(); ++t) {
    if (working[t]) {
      threads_[t].detach();
    } else {
      threads_[t].join();
    }
  }
}

void ThreadTransport::Work(const std::shared_ptr<Shared>& shared, int worker) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  Slot& slot = shared->slots[static_cast<std::size_t>(worker)];
  shared->reports.push_back({worker, false, {}, false});
  shared->toCoordinator.notify_one();
  for (;;) {
    shared->toWorkers.wait(lock, [&] { return slot.unit || slot.released; });
    // Tested before the unit, so one assigned but not yet taken is dropped on release.
    if (slot.released) {
      break;
    }
    const Unit unit = *slot.unit;
    slot.unit.reset();
    slot.working = true;
    lock.unlock();
    UnitResult result = CheckUnit(unit, shared->check);
    lock.lock();
    slot.working = false;
    shared->reports.push_back({worker, true, std::move(result), false});
    shared->toCoordinator.notify_one();
  }
  lock.unlock();
  ReleaseThreadCaches();
}

std::optional<WorkerReport> ThreadTransport::Next(Clock::time_point until) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  if (!shared_->toCoordinator.wait_until(lock, until, [&] { return !shared_->reports.empty(); })) {
    return std::nullopt;
  }
  WorkerReport report = std::move(shared_->reports.front());
  shared_->reports.pop_front();
  return report;
}

void ThreadTransport::Assign(int worker, const Unit& unit) {
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->slots[static_cast<std::size_t>(worker)].unit = unit;
  }
  // All workers wait on one condition variable, so waking just one could pick a worker with
  // nothing to do and leave this one asleep.
  shared_->toWorkers.notify_all();
}

void ThreadTransport::Release(int worker) {
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->slots[static_cast<std::size_t>(worker)].released = true;
  }
  shared_->toWorkers.notify_all();
}

}  // namespace kluven::verify
