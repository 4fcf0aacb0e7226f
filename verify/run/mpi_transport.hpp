// Workers that are the threads of the other ranks of an MPI job: rank 0
// coordinates and gives one unit at a time to whichever worker asks; a worker
// asks again with the result of its last unit as a ledger record
// (ledger.hpp), so that rank 0 writes exactly the bytes a threaded run
// would. A rank's main thread carries its threads' messages (one rank per
// node is enough). Built only with MPI.
#pragma once

#include <memory>

#include "verify/run/transport.hpp"

namespace kluven::verify {

// Rank 0's side; worker w is thread w % threads of rank 1 + w / threads.
std::unique_ptr<Transport> MakeMpiTransport(int threads_per_rank);

// Every other rank's side: its threads ask for units and check them until
// each is released.
void ServeAsMpiWorker(const CheckSettings& check, int threads);

}  // namespace kluven::verify
