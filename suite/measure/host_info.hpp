// What produced the figures: the processor and how the process may use it,
// the system, the build. Read from /proc, /sys and the C library; a figure
// that cannot be read is absent rather than guessed.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

struct HostInfo {
  std::string processor;  // model name and machine
  std::string compiler;   // name and version
  std::string buildType;
  std::string buildFlags;
  std::string cLibrary;   // name and version
  std::string dateUtc;    // ISO 8601, seconds, Z
  std::string hostName;
  std::string kernel;     // system name and release
  int onlineProcessors = 0;
  std::string affinity;   // the processors this process may run on, as a list: "0-3,8"
  int affinityCount = 0;  // how many
  std::optional<std::string> governor;  // the frequency governor of cpu0, where readable
  std::optional<double> megahertz;      // cpu0's current frequency, where readable
  std::optional<double> load1, load5, load15;  // load averages
  std::optional<bool> hypervisor;       // whether a hypervisor is seen; absent where it cannot be told
};

// This host and build, dated `now`.
HostInfo DescribeHost(std::time_t now);

// The parts read from text, for the tests.
// The model from /proc/cpuinfo: the first "model name", "Processor", "cpu
// model", "cpu" or "machine" line; empty when none.
std::string ProcessorModelOf(const std::string& cpuinfo);
// True when the flags of /proc/cpuinfo name "hypervisor"; absent when the
// text has no flags line (not x86).
std::optional<bool> HypervisorFlagOf(const std::string& cpuinfo);
// The first "cpu MHz" figure of /proc/cpuinfo.
std::optional<double> MegahertzOf(const std::string& cpuinfo);
// Processor numbers as ranges: {0, 1, 2, 3, 8} -> "0-3,8".
std::string ProcessorList(const std::vector<int>& ascending);

}  // namespace kluven::suite
