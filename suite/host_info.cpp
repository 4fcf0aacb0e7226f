/*
 * Describes the machine and the build behind a report. The processor and the C library's version
 * are looked up at run time, while the compiler and the build settings are fixed at compile time.
 * DescribeHost puts the parts together, and a part that cannot be found becomes a plain text in
 * its place instead of an error.
 */
#include "suite/host_info.hpp"

#include <sys/utsname.h>

#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#ifndef KLUVEN_SUITE_BUILD_TYPE
// Stands in when the build does not define the macro.
#define KLUVEN_SUITE_BUILD_TYPE "unknown"
#endif
#ifndef KLUVEN_SUITE_BUILD_FLAGS
#define KLUVEN_SUITE_BUILD_FLAGS "unknown"
#endif

namespace kluven::suite {
namespace {

// The value of the first line of /proc/cpuinfo that names the model: x86
// says "model name", some others "Processor" or "cpu model"; s390x only has
// "processor 0: version = ...".
std::string ProcessorModel() {
  // If the file cannot be opened, the first getline fails and the result is empty, which makes
  // DescribeHost fall back to the machine name.
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      continue;
    }
    std::string key = line.substr(0, colon);
    // Keys are padded before the colon: "model name\t" becomes "model name".
    key.erase(key.find_last_not_of(" \t") + 1);
    if (key == "model name" || key == "Processor" || key == "cpu model" || key == "cpu" ||
        key == "machine") {
      const std::size_t start = line.find_first_not_of(" \t", colon + 1);
      // A key without a value is passed over and the search goes on.
      if (start != std::string::npos) {
        return line.substr(start);
      }
    }
  }
  return "";
}

std::string Machine() {
  utsname names{};
  return ::uname(&names) == 0 ? names.machine : "unknown machine";
}

std::string Compiler() {
#if defined(__clang__)
  return "clang " __clang_version__;
#elif defined(__GNUC__)
  return "gcc " __VERSION__;
#else
  return "unknown compiler";
#endif
}

std::string CLibrary() {
#if defined(__GLIBC__)
  // Asks the library that is loaded, which may be newer than the one compiled against.
  return std::string("glibc ") + gnu_get_libc_version();
#else
  return "unknown C library";
#endif
}

std::string UtcText(std::time_t now) {
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // The text takes 20 characters and a terminator for a four-digit year.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

HostInfo DescribeHost(std::time_t now) {
  HostInfo host;
  const std::string model = ProcessorModel();
  host.processor = model.empty() ? Machine() : model + " (" + Machine() + ")";
  host.compiler = Compiler();
  host.buildType = KLUVEN_SUITE_BUILD_TYPE;
  host.buildFlags = KLUVEN_SUITE_BUILD_FLAGS;
  host.cLibrary = CLibrary();
  host.dateUtc = UtcText(now);
  return host;
}

}  // namespace kluven::suite
