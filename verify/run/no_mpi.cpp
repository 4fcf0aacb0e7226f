// A build without MPI: one rank, and no MPI transport.
#include <cstdlib>

#include "verify/run/mpi_session.hpp"
#include "verify/run/mpi_transport.hpp"

namespace kluven::verify {

MpiSession::MpiSession(int& /*argc*/, char**& /*argv*/) {}
MpiSession::~MpiSession() = default;
void MpiSession::Abort(int status) const { std::exit(status); }
std::vector<std::string> MpiSession::GatherOnRankZero(const std::string& text) const { return {text}; }
bool MpiSession::FromRankZero(bool value) const { return value; }
bool BuiltWithMpi() { return false; }

std::unique_ptr<Transport> MakeMpiTransport(int /*threads_per_rank*/) { return nullptr; }
void ServeAsMpiWorker(const CheckSettings& /*check*/, int /*threads*/) {}

}  // namespace kluven::verify
