// kluven_verify's command line and run.
#pragma once

namespace kluven::verify {

// The exit statuses.
inline constexpr int kStatusClean = 0;       // everything asked for checked, no mismatch
inline constexpr int kStatusMismatches = 1;  // mismatches found
inline constexpr int kStatusBadInput = 2;    // options, units or a refused ledger
inline constexpr int kStatusStopped = 3;     // stopped early by SIGTERM or SIGINT
inline constexpr int kStatusLost = 4;        // workers lost: units left unchecked, or a rank never reported
inline constexpr int kStatusNotWritten = 5;  // the ledger or an output could not be written

int Main(int argc, char** argv);

}  // namespace kluven::verify
