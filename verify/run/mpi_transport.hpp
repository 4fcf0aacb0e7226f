// Workers that are the other ranks of an MPI job: rank 0 coordinates and
// gives one unit at a time to whichever rank asks; a rank asks again with
// the result of its last unit as a ledger record (ledger.hpp), so that rank
// 0 writes exactly the bytes a threaded run would. Built only with MPI.
#pragma once

#include <memory>

#include "verify/run/transport.hpp"

namespace kluven::verify {

// Rank 0's side; the workers are ranks 1 to size - 1.
std::unique_ptr<Transport> MakeMpiTransport();

// Every other rank's side: asks for units and checks them until released.
void ServeAsMpiWorker(const CheckSettings& check);

}  // namespace kluven::verify
