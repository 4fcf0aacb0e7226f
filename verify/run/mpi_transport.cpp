#include "verify/run/mpi_transport.hpp"

#include <mpi.h>

#include <thread>
#include <vector>

#include "verify/ledger/ledger.hpp"

namespace kluven::verify {

namespace {

constexpr int kTagResult = 1;  // a ledger record, or nothing for the first request
constexpr int kTagWork = 2;    // a unit, as a record's payload starts (EncodeUnit)
constexpr int kTagStop = 3;

class MpiTransport : public Transport {
 public:
  MpiTransport() { MPI_Comm_size(MPI_COMM_WORLD, &size_); }
  int Workers() const override { return size_ - 1; }

  // Polled rather than waited for in MPI_Probe, which OpenMPI waits in by
  // spinning: rank 0 would take a core from the ranks that work.
  std::optional<WorkerReport> Next(Clock::time_point until) override {
    MPI_Status status;
    for (int arrived = 0;;) {
      MPI_Iprobe(MPI_ANY_SOURCE, kTagResult, MPI_COMM_WORLD, &arrived, &status);
      if (arrived != 0) {
        break;
      }
      if (Clock::now() >= until) {
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int count = 0;
    MPI_Get_count(&status, MPI_BYTE, &count);
    bytes_.resize(static_cast<std::size_t>(count));
    MPI_Recv(bytes_.data(), count, MPI_BYTE, status.MPI_SOURCE, kTagResult, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    WorkerReport report;
    report.worker = status.MPI_SOURCE - 1;
    if (count > 0) {
      report.has_result = true;
      report.garbled = !DecodeRecord(bytes_.data(), bytes_.size(), report.result);
    }
    return report;
  }

  void Assign(int worker, const Unit& unit) override {
    std::uint8_t bytes[kUnitBytes];
    EncodeUnit(unit, bytes);
    MPI_Send(bytes, static_cast<int>(kUnitBytes), MPI_BYTE, worker + 1, kTagWork, MPI_COMM_WORLD);
  }

  void Release(int worker) override { MPI_Send(nullptr, 0, MPI_BYTE, worker + 1, kTagStop, MPI_COMM_WORLD); }

 private:
  int size_ = 1;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<Transport> MakeMpiTransport() { return std::make_unique<MpiTransport>(); }

void ServeAsMpiWorker(const CheckSettings& check) {
  std::vector<std::uint8_t> record;
  for (;;) {
    MPI_Send(record.data(), static_cast<int>(record.size()), MPI_BYTE, 0, kTagResult, MPI_COMM_WORLD);
    MPI_Status status;
    MPI_Probe(0, MPI_ANY_TAG, MPI_COMM_WORLD, &status);
    if (status.MPI_TAG == kTagStop) {
      MPI_Recv(nullptr, 0, MPI_BYTE, 0, kTagStop, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
      return;
    }
    std::uint8_t bytes[kUnitBytes];
    MPI_Recv(bytes, static_cast<int>(kUnitBytes), MPI_BYTE, 0, kTagWork, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    Unit unit{};
    DecodeUnit(bytes, unit);
    record = EncodeRecord(CheckUnit(unit, check));
  }
}

}  // namespace kluven::verify
