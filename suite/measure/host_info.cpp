/*
 * Gathers a description of the machine, the system and the build that a run's figures belong to.
 * DescribeHost reads /proc/cpuinfo once and hands the text to small parsers, then adds what uname,
 * sysconf, the load averages, /sys and the compiler's macros tell. A source that cannot be read
 * gives an empty text, which the parsers turn into an absent value or a fallback, so one failure
 * does not stop the rest.
 */
#include "suite/measure/host_info.hpp"

#include "suite/measure/processors.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#ifndef KLUVEN_SUITE_BUILD_TYPE
// Stands in when the build does not define the macro, so that the field still has a text.
#define KLUVEN_SUITE_BUILD_TYPE "unknown"
#endif
#ifndef KLUVEN_SUITE_BUILD_FLAGS
#define KLUVEN_SUITE_BUILD_FLAGS "unknown"
#endif

namespace kluven::suite {
namespace {

// A file that cannot be opened gives the same empty string as an empty one; the callers take both
// as nothing known.
std::string FileText(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value after the colon of the first line whose key is one of `keys`.
std::optional<std::string> CpuinfoValue(const std::string& cpuinfo, std::initializer_list<const char*> keys) {
  std::istringstream lines(cpuinfo);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      continue;
    }
    std::string key = line.substr(0, colon);
    // Keys are padded before the colon: "cpu MHz", two tabs and ": 2400.000" must compare equal to
    // "cpu MHz". For a blank key, npos + 1 wraps to 0 and the whole key is erased.
    key.erase(key.find_last_not_of(" \t") + 1);
    // The earliest matching line in the text wins, whatever the order of the wanted keys.
    for (const char* wanted : keys) {
      if (key == wanted) {
        const std::size_t start = line.find_first_not_of(" \t", colon + 1);
        // A key with nothing after its colon gives an empty string, which differs from the nullopt
        // of a key not found.
        return start == std::string::npos ? "" : line.substr(start);
      }
    }
  }
  return std::nullopt;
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
  return std::string("glibc ") + gnu_get_libc_version();
#else
  return "unknown C library";
#endif
}

std::string UtcText(std::time_t now) {
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // The format needs 20 characters and the terminator for a four-digit year.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::optional<std::string> Governor() {
  std::string text = FileText("/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor");
  // Drops the newline that ends the file; an empty or blank text becomes empty here and is
  // returned as absent.
  text.erase(text.find_last_not_of(" \n") + 1);
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

std::optional<double> ScalingMegahertz() {
  const std::string text = FileText("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq");
  char* end = nullptr;
  const double kilohertz = std::strtod(text.c_str(), &end);
  // strtod leaves `end` at the start when it finds no number, which tells an unreadable file from
  // a figure. The file is in kilohertz: 2400000 becomes 2400.
  return end != text.c_str() && kilohertz > 0 ? std::optional<double>(kilohertz / 1000) : std::nullopt;
}

// The hypervisor's own word where the system gives one (Xen), else the
// processor's flag.
std::optional<bool> Hypervisor(const std::string& cpuinfo) {
  // Any text here is enough for true; an empty one proves nothing, so the processor's flag
  // decides, and that may be absent too.
  if (!FileText("/sys/hypervisor/type").empty()) {
    return true;
  }
  return HypervisorFlagOf(cpuinfo);
}

}  // namespace

std::string ProcessorModelOf(const std::string& cpuinfo) {
  return CpuinfoValue(cpuinfo, {"model name", "Processor", "cpu model", "cpu", "machine"}).value_or("");
}

std::optional<bool> HypervisorFlagOf(const std::string& cpuinfo) {
  const auto flags = CpuinfoValue(cpuinfo, {"flags"});
  if (!flags) {
    return std::nullopt;
  }
  // The added spaces let the flag match as a whole word even when it is first or last in the list,
  // and keep it from matching inside a longer name.
  return (" " + *flags + " ").find(" hypervisor ") != std::string::npos;
}

std::optional<double> MegahertzOf(const std::string& cpuinfo) {
  const auto text = CpuinfoValue(cpuinfo, {"cpu MHz"});
  if (!text) {
    return std::nullopt;
  }
  char* end = nullptr;
  const double megahertz = std::strtod(text->c_str(), &end);
  return end != text->c_str() && megahertz > 0 ? std::optional<double>(megahertz) : std::nullopt;
}

std::string ProcessorList(const std::vector<int>& ascending) {
  std::string list;
  for (std::size_t i = 0; i < ascending.size();) {
    std::size_t last = i;
    // Extends the run while the numbers are consecutive. For {4, 5, 7}, `last` stops at index 1
    // and "4-5" is written, then 7 stands alone: "4-5,7". The input must be ascending, since only
    // neighbours are compared.
    while (last + 1 < ascending.size() && ascending[last + 1] == ascending[last] + 1) {
      ++last;
    }
    if (!list.empty()) {
      list += ',';
    }
    list += std::to_string(ascending[i]);
    if (last > i) {
      list += '-';
      list += std::to_string(ascending[last]);
    }
    i = last + 1;
  }
  return list;
}

HostInfo DescribeHost(std::time_t now) {
  HostInfo host;
  const std::string cpuinfo = FileText("/proc/cpuinfo");
  utsname names{};
  // `names` is used only when uname succeeded; otherwise the host name and kernel stay empty and
  // the machine gets a placeholder.
  const bool named = ::uname(&names) == 0;
  const std::string machine = named ? names.machine : "unknown machine";
  const std::string model = ProcessorModelOf(cpuinfo);
  host.processor = model.empty() ? machine : model + " (" + machine + ")";
  host.compiler = Compiler();
  host.buildType = KLUVEN_SUITE_BUILD_TYPE;
  host.buildFlags = KLUVEN_SUITE_BUILD_FLAGS;
  host.cLibrary = CLibrary();
  host.dateUtc = UtcText(now);
  host.hostName = named ? names.nodename : "";
  host.kernel = named ? std::string(names.sysname) + " " + names.release : "";
  host.onlineProcessors = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
  const std::vector<int> affinity = HostPlacement().Allowed();
  host.affinity = ProcessorList(affinity);
  host.affinityCount = static_cast<int>(affinity.size());
  host.governor = Governor();
  host.megahertz = ScalingMegahertz();
  // The frequency from /sys is preferred; the figure in /proc/cpuinfo serves only where that one
  // is missing.
  if (!host.megahertz) {
    host.megahertz = MegahertzOf(cpuinfo);
  }
  double loads[3];
  // getloadavg may deliver fewer than three values or fail, so the loads are set all together or
  // left absent.
  if (::getloadavg(loads, 3) == 3) {
    host.load1 = loads[0];
    host.load5 = loads[1];
    host.load15 = loads[2];
  }
  host.hypervisor = Hypervisor(cpuinfo);
  return host;
}

}  // namespace kluven::suite
