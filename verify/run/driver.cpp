#include "verify/run/driver.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "verify/run/schedule.hpp"
#include "verify/run/thread_transport.hpp"

namespace kluven::verify {

namespace {

using Clock = Transport::Clock;

constexpr std::chrono::milliseconds kLongestWait{100};  // between looks at the stop request
constexpr double kDeadlineFactor = 20;
constexpr double kShortestDeadline = 60;

std::uint64_t Nanoseconds(Clock::time_point t) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

class Coordinator {
 public:
  Coordinator(const RunSettings& settings, Transport& transport, RunOutcome& outcome, std::string& error)
      : settings_(settings), transport_(transport), outcome_(outcome), error_(error) {}

  // The units of `units`, or of the whole domain when it is empty and
  // `whole_domain` is set.
  bool Run(const std::vector<Unit>& units, bool whole_domain) {
    LedgerContents contents;
    std::vector<Unit> recheck;
    withLedger_ = !settings_.ledgerPath.empty();
    const LedgerSettings ledger_settings{settings_.check.sliceBits, settings_.check.log2Threshold,
                                         settings_.check.mismatchesKept, settings_.build, settings_.host};
    ok_ = !withLedger_ || ledger_.Open(settings_.ledgerPath, ledger_settings, settings_.otherBuild, contents, recheck,
                                       error_, outcome_.note);
    ledger_.SetSyncBound(settings_.sync);
    outcome_.refused = !ok_;
    outcome_.results = std::move(contents.units);
    for (const UnitResult& r : outcome_.results) {
      recorded_.insert(r.unit);
    }
    if (!ok_) {
      source_ = UnitSource::List({});
    } else if (whole_domain) {
      source_ = UnitSource::WholeDomain(settings_.check.sliceBits);  // the rechecked units among them
    } else {
      std::vector<Unit> wanted = units;
      wanted.insert(wanted.end(), recheck.begin(), recheck.end());
      source_ = UnitSource::List(Pending(wanted, outcome_.results, settings_.check.sliceBits));
    }
    // Every recorded unit is one of the domain's.
    progress_.unitsTotal = source_.Size() - (source_.whole_domain() ? recorded_.size() : 0);
    start_ = settings_.now();
    nextProgress_ = start_;
    Loop();
    Finish();
    return ok_;
  }

 private:
  struct Held {
    Unit unit;
    Clock::time_point since;
    bool reissued = false;
  };

  bool Working() const { return ok_ && !stopping_; }
  std::uint64_t Left() const { return progress_.unitsTotal - progress_.unitsDone; }

  void Loop() {
    for (int unreleased = transport_.Workers(); unreleased > 0 || !held_.empty();) {
      const Clock::time_point now = settings_.now();
      if (!stopping_ && settings_.stopRequested()) {
        stopping_ = true;
      }
      Reissue(now);
      HandOut(now, unreleased);
      if (GivenUp(now)) {
        return;
      }
      ReportProgress(now, false);
      const std::optional<WorkerReport> report = transport_.Next(WaitUntil(now));
      if (report) {
        Take(*report);
      }
      SyncIfDue();
    }
  }

  // The next unit not recorded yet: one given up on first, then the source's.
  std::optional<Unit> NextUnit() {
    while (!queue_.empty()) {
      const Unit unit = queue_.front();
      queue_.pop_front();
      if (recorded_.count(unit) == 0) {
        return unit;
      }
    }
    for (std::optional<Unit> unit; (unit = source_.Next());) {
      if (recorded_.count(*unit) == 0) {
        return unit;
      }
    }
    return std::nullopt;
  }

  // Idle workers get the next units, or are released once nothing is left
  // to give them.
  void HandOut(Clock::time_point now, int& unreleased) {
    while (!idle_.empty()) {
      const int worker = idle_.back();
      std::optional<Unit> unit = Working() ? NextUnit() : std::nullopt;
      if (unit) {
        held_[worker] = {*unit, now, false};
        transport_.Assign(worker, *unit);
      } else if (!Working() || Left() == 0) {
        transport_.Release(worker);
        --unreleased;
      } else {
        return;  // the rest is held by others: kept for a unit given up on
      }
      idle_.pop_back();
    }
  }

  // Seconds a unit may take before another worker is given it too; none
  // while no rate is known.
  std::optional<double> Allowance(const Unit& unit) const {
    if (settings_.unitDeadlineSeconds > 0) {
      return settings_.unitDeadlineSeconds;
    }
    if (slowestPerCost_ <= 0) {
      return std::nullopt;
    }
    const double cost = static_cast<double>(ExpectedCost(unit, settings_.check.sliceBits));
    return std::max(kShortestDeadline, kDeadlineFactor * slowestPerCost_ * cost * 1e-9);
  }

  bool Overdue(const Held& held, Clock::time_point now) const {
    const std::optional<double> allowance = Allowance(held.unit);
    return allowance && now - held.since >= Seconds(*allowance);
  }

  // Looked at every kLongestWait, not on every message: it goes through
  // every worker.
  void Reissue(Clock::time_point now) {
    if (!Working() || now < nextReissue_) {
      return;
    }
    nextReissue_ = now + kLongestWait;
    for (auto& [worker, held] : held_) {
      if (!held.reissued && Overdue(held, now) && recorded_.count(held.unit) == 0) {
        held.reissued = true;
        queue_.push_front(held.unit);
        ++outcome_.reassigned;
      }
    }
  }

  // Once nothing more is to be handed out (all recorded, a stop, an error),
  // the units still held have the grace time to come in.
  bool Finishing() const { return !Working() || Left() == 0; }

  // Whether waiting on could bring nothing more: the grace time is over, or
  // every worker holds a unit past its deadline.
  bool GivenUp(Clock::time_point now) {
    if (held_.empty()) {
      return false;
    }
    if (Finishing()) {
      if (!finishDeadline_) {
        finishDeadline_ = now + Seconds(settings_.graceSeconds);
      }
      return now >= *finishDeadline_;
    }
    return idle_.empty() &&
           std::all_of(held_.begin(), held_.end(), [&](const auto& h) { return Overdue(h.second, now); });
  }

  Clock::time_point WaitUntil(Clock::time_point now) const {
    Clock::time_point until = now + kLongestWait;
    if (finishDeadline_) {
      until = std::max(now, std::min(until, *finishDeadline_));
    }
    return until;
  }

  void Take(const WorkerReport& report) {
    const auto held = held_.find(report.worker);
    if (report.garbled) {
      error_ = "a rank sent a result that does not decode";
      ok_ = false;
    } else if (report.hasResult && held != held_.end()) {
      Record(report.result);
    }
    if (held != held_.end()) {
      held_.erase(held);
    }
    idle_.push_back(report.worker);
  }

  void Record(const UnitResult& result) {
    if (recorded_.count(result.unit) != 0) {
      ++outcome_.duplicates;
      return;
    }
    if (!ok_) {
      return;
    }
    if (withLedger_ && !ledger_.Append(result, Nanoseconds(settings_.now()), error_)) {
      ok_ = false;
      return;
    }
    const double cost = static_cast<double>(ExpectedCost(result.unit, settings_.check.sliceBits));
    slowestPerCost_ = std::max(slowestPerCost_, static_cast<double>(result.nanoseconds) / cost);
    recorded_.insert(result.unit);
    outcome_.results.push_back(result);
    ++outcome_.unitsRun;
    ++progress_.unitsDone;
    progress_.argumentsDone += result.checked;
    ReportProgress(settings_.now(), false);
  }

  void SyncIfDue() {
    if (ok_ && withLedger_ && !ledger_.SyncIfDue(Nanoseconds(settings_.now()), error_)) {
      ok_ = false;
    }
  }

  void ReportProgress(Clock::time_point now, bool at_end) {
    if (!settings_.progress || (!at_end && now < nextProgress_)) {
      return;
    }
    nextProgress_ = now + settings_.progressEvery;
    progress_.seconds = std::chrono::duration<double>(now - start_).count();
    progress_.workersBusy = static_cast<int>(held_.size());
    progress_.stopping = stopping_;
    settings_.progress(progress_);
  }

  void Finish() {
    for (const auto& [worker, held] : held_) {
      outcome_.lostWorkers.push_back(worker);
    }
    // A worker that holds nothing now but was never released: the loop
    // ended on the lost ones.
    for (int worker : idle_) {
      transport_.Release(worker);
    }
    idle_.clear();
    outcome_.unitsLeft = ok_ ? Left() : 0;
    outcome_.stoppedEarly = stopping_ && outcome_.unitsLeft > 0;
    if (ok_ && withLedger_ && !ledger_.Sync(error_)) {
      ok_ = false;
    }
    ReportProgress(settings_.now(), true);
    SortByUnit(outcome_.results);
  }

  const RunSettings& settings_;
  Transport& transport_;
  RunOutcome& outcome_;
  std::string& error_;
  LedgerWriter ledger_;
  bool withLedger_ = false;
  bool ok_ = true;
  bool stopping_ = false;
  std::optional<Clock::time_point> finishDeadline_;
  Clock::time_point nextReissue_;
  Clock::time_point start_;
  Clock::time_point nextProgress_;
  UnitSource source_ = UnitSource::List({});
  std::deque<Unit> queue_;  // units given up on, to hand out again
  std::set<Unit> recorded_;
  std::map<int, Held> held_;
  std::vector<int> idle_;
  double slowestPerCost_ = 0;  // nanoseconds per unit of expected cost
  Progress progress_;
};

}  // namespace

bool RunUnits(const std::vector<Unit>& units, const RunSettings& settings, Transport& transport,
              RunOutcome& outcome, std::string& error) {
  return Coordinator(settings, transport, outcome, error).Run(units, false);
}

bool RunWholeDomain(const RunSettings& settings, Transport& transport, RunOutcome& outcome, std::string& error) {
  return Coordinator(settings, transport, outcome, error).Run({}, true);
}

bool RunOnThreads(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                  std::string& error) {
  ThreadTransport threads(settings.threads, settings.check);
  return RunUnits(units, settings, threads, outcome, error);
}

}  // namespace kluven::verify
