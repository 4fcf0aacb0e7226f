// A build without MPI: one rank.
#include <cstdlib>

#include "verify/mpi_session.hpp"
#include "verify/run_units.hpp"

namespace kluven::verify {

// Does the whole run on this process's threads, so the caller gets the complete outcome here, with
// no rank that returns an empty one.
bool RunOverMpi(const std::vector<Unit>& units, const RunSettings& settings, RunOutcome& outcome,
                std::string& error) {
  return RunOnThreads(units, settings, outcome, error);
}

MpiSession::MpiSession(int& /*argc*/, char**& /*argv*/) {}
MpiSession::~MpiSession() = default;
void MpiSession::Abort(int status) const { std::exit(status); }
bool BuiltWithMpi() { return false; }

}  // namespace kluven::verify
