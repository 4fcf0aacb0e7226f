#pragma once

#include <ctime>
#include <string>

namespace kluven::suite {

// What produced the figures.
struct HostInfo {
  std::string processor;  // model name and machine
  std::string compiler;   // name and version
  std::string buildType;
  std::string buildFlags;
  std::string cLibrary;   // name and version
  std::string dateUtc;    // ISO 8601, seconds, Z
};

// This host and build, dated `now`.
HostInfo DescribeHost(std::time_t now);

}  // namespace kluven::suite
