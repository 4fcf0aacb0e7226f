// MPI when the build has it: one session per process; without MPI (or under
// a plain start) a single rank.
#pragma once

namespace kluven::verify {

class MpiSession {
 public:
  MpiSession(int& argc, char**& argv);
  ~MpiSession();
  MpiSession(const MpiSession&) = delete;
  MpiSession& operator=(const MpiSession&) = delete;

  int rank() const { return rank_; }
  int size() const { return size_; }
  // Ends every rank with `status` (after an error seen by one rank only).
  [[noreturn]] void Abort(int status) const;

 private:
  int rank_ = 0;
  int size_ = 1;
};

bool BuiltWithMpi();

}  // namespace kluven::verify
