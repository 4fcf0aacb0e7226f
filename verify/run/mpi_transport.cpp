#include "verify/run/mpi_transport.hpp"

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <thread>
#include <vector>

#include "verify/ledger/ledger.hpp"
#include "verify/run/thread_transport.hpp"

namespace kluven::verify {

namespace {

// Every message starts with the worker thread's slot in its rank (u32).
constexpr int kTagResult = 1;  // slot, then a ledger record, or nothing for the first request
constexpr int kTagWork = 2;    // slot, then a unit as a record's payload starts (EncodeUnit)
constexpr int kTagStop = 3;    // slot
constexpr std::size_t kSlotBytes = 4;

void PutSlot(std::vector<std::uint8_t>& message, int slot) {
  const auto s = static_cast<std::uint32_t>(slot);
  message.assign({static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s >> 16),
                  static_cast<std::uint8_t>(s >> 24)});
}

int GetSlot(const std::vector<std::uint8_t>& message) {
  std::uint32_t slot = 0;
  for (int i = 3; i >= 0; --i) {
    slot = slot << 8 | message[static_cast<std::size_t>(i)];
  }
  return static_cast<int>(slot);
}

// A message's bytes. A record is far below INT_MAX bytes: the mismatches a
// unit keeps are capped (at most 10^6, 24 bytes each) and its hard cases
// are those below 2^-30 ulp, about 2^-29 of its arguments.
void Send(const std::vector<std::uint8_t>& message, int to, int tag) {
  if (message.size() > static_cast<std::size_t>(INT_MAX)) {
    std::fprintf(stderr, "kluven_verify: a record of %zu bytes is more than one MPI message holds\n", message.size());
    MPI_Abort(MPI_COMM_WORLD, 5);
  }
  MPI_Send(message.data(), static_cast<int>(message.size()), MPI_BYTE, to, tag, MPI_COMM_WORLD);
}

std::vector<std::uint8_t> Receive(const MPI_Status& status) {
  int count = 0;
  MPI_Get_count(&status, MPI_BYTE, &count);
  std::vector<std::uint8_t> message(static_cast<std::size_t>(std::max(count, 0)));
  MPI_Recv(message.data(), count, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  return message;
}

// Polled rather than waited for in MPI_Probe, which OpenMPI waits in by
// spinning and so would take a core from the workers: a message that is on
// its way is met by a short spin that yields the processor, and a longer
// wait by pauses that grow to 1 ms.
class Backoff {
 public:
  void Reset() {
    spins_ = 0;
    pause_ = kShortest;
  }
  void Pause() {
    if (spins_ < kSpins) {
      ++spins_;
      std::this_thread::yield();
      return;
    }
    std::this_thread::sleep_for(pause_);
    pause_ = std::min(pause_ * 2, kLongest);
  }

 private:
  static constexpr int kSpins = 200;
  static constexpr std::chrono::microseconds kShortest{20};
  static constexpr std::chrono::microseconds kLongest{1000};
  int spins_ = 0;
  std::chrono::microseconds pause_ = kShortest;
};

class MpiTransport : public Transport {
 public:
  explicit MpiTransport(int threads) : threads_(std::max(1, threads)) { MPI_Comm_size(MPI_COMM_WORLD, &size_); }
  int Workers() const override { return (size_ - 1) * threads_; }

  std::optional<WorkerReport> Next(Clock::time_point until) override {
    MPI_Status status;
    Backoff backoff;
    for (int arrived = 0;;) {
      MPI_Iprobe(MPI_ANY_SOURCE, kTagResult, MPI_COMM_WORLD, &arrived, &status);
      if (arrived != 0) {
        break;
      }
      if (Clock::now() >= until) {
        return std::nullopt;
      }
      backoff.Pause();
    }
    const std::vector<std::uint8_t> message = Receive(status);
    WorkerReport report;
    if (message.size() < kSlotBytes || GetSlot(message) >= threads_) {
      report.worker = (status.MPI_SOURCE - 1) * threads_;
      report.garbled = true;
      return report;
    }
    report.worker = (status.MPI_SOURCE - 1) * threads_ + GetSlot(message);
    if (message.size() > kSlotBytes) {
      report.hasResult = true;
      report.garbled =
          !DecodeRecord(message.data() + kSlotBytes, message.size() - kSlotBytes, report.result);
    }
    return report;
  }

  void Assign(int worker, const Unit& unit) override {
    std::vector<std::uint8_t> message;
    PutSlot(message, worker % threads_);
    std::uint8_t bytes[kUnitBytes];
    EncodeUnit(unit, bytes);
    message.insert(message.end(), std::begin(bytes), std::end(bytes));
    Send(message, worker / threads_ + 1, kTagWork);
  }

  void Release(int worker) override {
    std::vector<std::uint8_t> message;
    PutSlot(message, worker % threads_);
    Send(message, worker / threads_ + 1, kTagStop);
  }

 private:
  int threads_;
  int size_ = 1;
};

}  // namespace

std::unique_ptr<Transport> MakeMpiTransport(int threads_per_rank) {
  return std::make_unique<MpiTransport>(threads_per_rank);
}

void ServeAsMpiWorker(const CheckSettings& check, int threads) {
  ThreadTransport local(threads, check);
  Backoff backoff;
  // Rank 0 only ever answers a request: while none is waiting for its
  // answer, the threads' next report is waited for without polling.
  int waiting = 0;
  for (int released = 0; released < local.Workers();) {
    bool moved = false;
    const auto until = Transport::Clock::now() + (waiting == 0 ? std::chrono::milliseconds(100) : std::chrono::milliseconds(0));
    for (std::optional<WorkerReport> report = local.Next(until); report; report = local.Next(Transport::Clock::now())) {
      std::vector<std::uint8_t> message;
      PutSlot(message, report->worker);
      if (report->hasResult) {
        const std::vector<std::uint8_t> record = EncodeRecord(report->result);
        message.insert(message.end(), record.begin(), record.end());
      }
      Send(message, 0, kTagResult);
      ++waiting;
      moved = true;
    }
    MPI_Status status;
    for (int arrived = 0; waiting > 0 && (MPI_Iprobe(0, MPI_ANY_TAG, MPI_COMM_WORLD, &arrived, &status), arrived != 0);) {
      const std::vector<std::uint8_t> message = Receive(status);
      const int slot = GetSlot(message);
      --waiting;
      if (status.MPI_TAG == kTagStop) {
        local.Release(slot);
        ++released;
      } else if (message.size() == kSlotBytes + kUnitBytes) {
        std::uint8_t bytes[kUnitBytes];
        std::copy(message.begin() + kSlotBytes, message.end(), bytes);
        Unit unit{};
        DecodeUnit(bytes, unit);
        local.Assign(slot, unit);
      }
      moved = true;
    }
    if (moved) {
      backoff.Reset();
    } else if (waiting > 0) {
      backoff.Pause();
    }
  }
}

}  // namespace kluven::verify
