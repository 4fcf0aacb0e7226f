// How the coordinator of a run (driver.hpp) reaches its workers: threads of
// this process, or the other ranks of an MPI job. A worker says it is ready,
// with the result of its last unit when it had one; the coordinator then
// gives it a unit or releases it.
#pragma once

#include <chrono>
#include <optional>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

struct WorkerReport {
  int worker = 0;
  bool hasResult = false;  // false: ready for its first unit
  UnitResult result;
  bool garbled = false;     // it sent a result that does not decode
};

class Transport {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~Transport() = default;
  virtual int Workers() const = 0;
  // The next report, waiting at most until `until`; none when the time came first.
  virtual std::optional<WorkerReport> Next(Clock::time_point until) = 0;
  // To a worker that reported ready: its next unit, or no more.
  virtual void Assign(int worker, const Unit& unit) = 0;
  virtual void Release(int worker) = 0;
};

}  // namespace kluven::verify
