// kluven_verify's command line.
#pragma once

#include <cstdint>
#include <string>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

struct Options {
  enum class Mode { kNone, kSample, kUnits, kAll, kReport } mode = Mode::kNone;
  std::uint64_t sample = 0;
  std::string units;
  std::string ledger;
  int threads = 0;  // 0: one per processor this process may run on, one a rank under mpirun
  int sliceBits = 28;
  int cores = 0;
  std::string json;
  std::string cases;
  bool withoutTimes = false;
  std::uint64_t seed = 1;
  bool recheck = false;
  bool mergeBuild = false;
  std::uint32_t mismatchesKept = kDefaultMismatchesKept;
  int unitDeadline = 0;   // seconds; 0: from the slowest unit so far
  int grace = 60;         // seconds for running units after SIGTERM or SIGINT, or at the end
  bool progressJson = false;
  std::string status;
  bool help = false;
};

// False with `error` set to one line.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

std::string HelpText();

// The processors this process may run on (its affinity mask), at least 1.
int AllowedProcessors();
// The most threads --threads takes.
int MaxThreads();

}  // namespace kluven::verify
