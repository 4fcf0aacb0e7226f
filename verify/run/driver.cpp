#include "verify/run/driver.hpp"

#include "verify/run/schedule.hpp"
#include "verify/run/thread_transport.hpp"

namespace kluven::verify {

namespace {

std::uint64_t NowNanoseconds() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Transport::Clock::now().time_since_epoch()).count());
}

}  // namespace

bool RunUnits(const std::vector<Unit>& units, const RunSettings& settings, Transport& transport,
              RunOutcome& outcome, std::string& error) {
  LedgerWriter ledger;
  LedgerContents contents;
  std::vector<Unit> recheck;
  const bool with_ledger = !settings.ledger_path.empty();
  const LedgerSettings ledger_settings{settings.check.slice_bits, settings.check.log2_threshold,
                                       settings.check.mismatches_kept, settings.build, settings.host};
  bool ok = !with_ledger || ledger.Open(settings.ledger_path, ledger_settings, settings.other_build, contents,
                                        recheck, error, outcome.note);
  ledger.SetSyncBound(settings.sync);
  outcome.refused = !ok;
  outcome.results = std::move(contents.units);
  std::vector<Unit> wanted = units;
  wanted.insert(wanted.end(), recheck.begin(), recheck.end());
  const std::vector<Unit> pending =
      ok ? Pending(wanted, outcome.results, settings.check.slice_bits) : std::vector<Unit>{};
  std::size_t next = 0;
  // Every worker reports ready once before its first unit and once after
  // each, and is released on the first report after the work has run out.
  for (int live = transport.Workers(); live > 0;) {
    const std::optional<WorkerReport> report = transport.Next(Transport::Clock::now() + std::chrono::hours(1));
    if (!report) {
      continue;
    }
    if (report->garbled) {
      error = "a rank sent a result that does not decode";
      ok = false;
    } else if (report->has_result && ok) {
      if (with_ledger && !ledger.Append(report->result, NowNanoseconds(), error)) {
        ok = false;
      } else {
        outcome.results.push_back(std::move(report->result));
        ++outcome.units_run;
      }
    }
    if (ok && next < pending.size()) {
      transport.Assign(report->worker, pending[next++]);
    } else {
      transport.Release(report->worker);
      --live;
    }
  }
  if (ok && with_ledger && !ledger.Sync(error)) {
    ok = false;
  }
  SortByUnit(outcome.results);
  return ok;
}

bool RunOnThreads(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                  std::string& error) {
  ThreadTransport threads(settings.threads, settings.check);
  return RunUnits(units, settings, threads, outcome, error);
}

}  // namespace kluven::verify
