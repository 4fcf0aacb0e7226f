// The host block's parts read from the texts the systems give.
#include "suite/measure/host_info.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// Each row gives the same text to all three readers, so a line that one system lacks must not
// disturb the others. The flag hypervisorx holds the match to whole words: a substring search
// would answer true there.
TEST(HostInfo, ReadsTheProcessorFromEachSystemsCpuinfo) {
  const struct {
    const char* name;
    std::string cpuinfo;
    std::string model;
    // Three answers: true and false both need a flags line, and a text without one gives nullopt,
    // not false.
    std::optional<bool> hypervisor;
    std::optional<double> megahertz;
  } cases[] = {
      {"x86 under a hypervisor",
       "processor\t: 0\nmodel name\t: AMD EPYC 7B13\ncpu MHz\t\t: 2450.000\nflags\t\t: fpu sse2 hypervisor lahf_lm\n",
       "AMD EPYC 7B13", true, 2450.0},
      {"x86 on bare metal", "model name\t: Intel(R) Xeon(R)\nflags\t\t: fpu sse2 hypervisorx\n", "Intel(R) Xeon(R)",
       false, std::nullopt},
      {"aarch64: no model, no flags line", "processor\t: 0\nFeatures\t: fp asimd\nCPU implementer\t: 0x41\n", "",
       std::nullopt, std::nullopt},
      {"s390x", "vendor_id       : IBM/S390\nprocessor 0: version = FF\n", "", std::nullopt, std::nullopt},
      {"powerpc", "processor\t: 0\ncpu\t\t: POWER9 (raw)\n", "POWER9 (raw)", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProcessorModelOf(c.cpuinfo), c.model) << c.name;
    EXPECT_EQ(HypervisorFlagOf(c.cpuinfo), c.hypervisor) << c.name;
    EXPECT_EQ(MegahertzOf(c.cpuinfo), c.megahertz) << c.name;
  }
}

// Neighbours join as first-last: 0, 2, 3, 4, 8 gives 0,2-4,8, while 1 and 3 stay apart because 2
// is missing. One processor has no dash, and no processors give an empty text.
TEST(ProcessorList, WritesRunsAsRanges) {
  const struct {
    std::vector<int> processors;
    const char* list;
  } cases[] = {{{}, ""}, {{3}, "3"}, {{0, 1, 2, 3}, "0-3"}, {{0, 2, 3, 4, 8}, "0,2-4,8"}, {{1, 3}, "1,3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ProcessorList(c.processors), c.list);
  }
}

}  // namespace
