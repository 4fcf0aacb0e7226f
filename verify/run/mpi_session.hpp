// MPI when the build has it and a launcher started the process: one session
// per process. Without MPI, or started plainly, a single rank, and MPI is
// not started at all: as a singleton it would cost a plain run about 0.4 s.
#pragma once

#include <string>
#include <vector>

namespace kluven::verify {

class MpiSession {
 public:
  MpiSession(int& argc, char**& argv);
  ~MpiSession();
  MpiSession(const MpiSession&) = delete;
  MpiSession& operator=(const MpiSession&) = delete;

  int rank() const { return rank_; }
  int size() const { return size_; }
  // Ends every rank with `status` (after an error seen by one rank only, or
  // when a worker is lost and would hold up MPI_Finalize).
  [[noreturn]] void Abort(int status) const;
  // Every rank's `text`, on rank 0 (in rank order; empty elsewhere).
  std::vector<std::string> GatherOnRankZero(const std::string& text) const;
  // Rank 0's `value`, on every rank.
  bool FromRankZero(bool value) const;

 private:
  int rank_ = 0;
  int size_ = 1;
  [[maybe_unused]] bool started_ = false;  // MPI_Init was called (unused without MPI)
};

bool BuiltWithMpi();

}  // namespace kluven::verify
