/*
 * Runs the outstanding units on a pool of threads that share one atomic index into a list sorted
 * by expected cost. The ledger is opened first, because Pending needs its earlier results to leave
 * out finished units. Each worker checks a unit without the lock, then records it in the ledger
 * and the outcome under one mutex. A failed append sets a flag that stops the other workers before
 * their next unit.
 */
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "verify/reference.hpp"
#include "verify/run_units.hpp"

namespace kluven::verify {

std::uint64_t ExpectedCost(const Unit& unit, int slice_bits) {
  // The unit must lie in its function's domain at this slice size, since both lookups are
  // dereferenced directly.
  const ArgumentRange range = *RangeOf(unit, slice_bits);
  const Method method = FindBinade(unit.fn, unit.sign, unit.exponent)->method;
  // Nanoseconds an argument of the unit check on one core (verify_bench):
  // about 40 by rotation, 13 for sin and cos by polynomials, 8 to 9 for the rest.
  std::uint64_t per_argument = 9;
  if (method == Method::kRotation) {
    per_argument = 40;
  } else if (unit.fn == Function::kSin || unit.fn == Function::kCos) {
    per_argument = 13;
  }
  // A range of 2^28 arguments by rotation costs 40 2^28, about 10.7 seconds on one core.
  return per_argument * (range.m_end - range.m_begin);
}

std::vector<Unit> Pending(const std::vector<Unit>& units, const std::vector<UnitResult>& done, int slice_bits) {
  std::set<Unit> finished;
  for (const UnitResult& r : done) {
    finished.insert(r.unit);
  }
  std::vector<std::pair<std::uint64_t, Unit>> costed;
  std::set<Unit> taken;
  for (const Unit& u : units) {
    // The insert into taken fails for a repeated unit, so duplicates in the input run once.
    if (finished.count(u) == 0 && taken.insert(u).second) {
      costed.emplace_back(ExpectedCost(u, slice_bits), u);
    }
  }
  std::stable_sort(costed.begin(), costed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Unit> pending;
  pending.reserve(costed.size());
  for (const auto& [cost, u] : costed) {
    pending.push_back(u);
  }
  return pending;
}

void SortByUnit(std::vector<UnitResult>& results) {
  std::sort(results.begin(), results.end(), [](const UnitResult& a, const UnitResult& b) { return a.unit < b.unit; });
}

bool RunOnThreads(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                  std::string& error) {
  LedgerWriter ledger;
  LedgerContents contents;
  const bool with_ledger = !settings.ledger_path.empty();
  if (with_ledger && !ledger.Open(settings.ledger_path,
                                  {settings.check.slice_bits, settings.check.log2_threshold}, contents, error,
                                  outcome.note)) {
    outcome.refused = true;
    return false;
  }
  outcome.results = std::move(contents.units);
  const std::vector<Unit> pending = Pending(units, outcome.results, settings.check.slice_bits);

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  auto work = [&] {
    for (;;) {
      // Each index goes to exactly one thread; the counter may run past the end, where the next
      // test stops the worker.
      const std::size_t i = next.fetch_add(1);
      if (i >= pending.size() || failed) {
        ReleaseThreadCaches();
        return;
      }
      UnitResult result = CheckUnit(pending[i], settings.check);
      // Guards the ledger, error and outcome together, and is held to the end of the iteration.
      const std::lock_guard<std::mutex> lock(mutex);
      if (with_ledger && !failed && !ledger.Append(result, error)) {
        failed = true;
        ReleaseThreadCaches();
        return;
      }
      outcome.results.push_back(std::move(result));
      ++outcome.units_run;
    }
  };
  const auto threads = static_cast<std::size_t>(std::max(1, settings.threads));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: 8 threads and 3 units start 2 more, and no
  // pending units start none.
  for (std::size_t t = 1; t < std::min(threads, pending.size()); ++t) {
    pool.emplace_back(work);
  }
  work();
  for (std::thread& t : pool) {
    t.join();
  }
  SortByUnit(outcome.results);
  return !failed;
}

}  // namespace kluven::verify
