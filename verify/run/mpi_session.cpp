#include "verify/run/mpi_session.hpp"

#include <mpi.h>

#include <cstdlib>
#include <initializer_list>

namespace kluven::verify {

namespace {

// Whether a launcher started this process as one rank of a job: mpirun and
// the process managers it speaks to (PMIx, PMI) put these in the
// environment of every rank, and MPI needs them to join the job. Should a
// launcher set none, each process runs alone, and the ledger's lock lets
// only one of them write.
bool StartedByLauncher() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"}) {
    if (std::getenv(name) != nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace

MpiSession::MpiSession(int& argc, char**& argv) {
  if (!StartedByLauncher()) {
    return;
  }
  // Only the main thread calls MPI; a worker rank's threads do not.
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  started_ = true;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiSession::~MpiSession() {
  if (started_) {
    MPI_Finalize();
  }
}

void MpiSession::Abort(int status) const {
  if (started_) {
    MPI_Abort(MPI_COMM_WORLD, status);
  }
  std::exit(status);
}

std::vector<std::string> MpiSession::GatherOnRankZero(const std::string& text) const {
  if (!started_) {
    return {text};
  }
  const int length = static_cast<int>(text.size());
  std::vector<int> lengths(static_cast<std::size_t>(size_));
  MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  std::vector<int> offsets(static_cast<std::size_t>(size_));
  int total = 0;
  for (std::size_t r = 0; r < lengths.size(); ++r) {
    offsets[r] = total;
    total += lengths[r];
  }
  std::string all(static_cast<std::size_t>(rank_ == 0 ? total : 0), '\0');
  MPI_Gatherv(text.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(), MPI_CHAR, 0,
              MPI_COMM_WORLD);
  std::vector<std::string> texts;
  if (rank_ == 0) {
    for (std::size_t r = 0; r < lengths.size(); ++r) {
      texts.push_back(all.substr(static_cast<std::size_t>(offsets[r]), static_cast<std::size_t>(lengths[r])));
    }
  }
  return texts;
}

bool MpiSession::FromRankZero(bool value) const {
  if (!started_) {
    return value;
  }
  int flag = value ? 1 : 0;
  MPI_Bcast(&flag, 1, MPI_INT, 0, MPI_COMM_WORLD);
  return flag != 0;
}

bool BuiltWithMpi() { return true; }

}  // namespace kluven::verify
