#include "suite/base/signal_cleanup.hpp"

#include "suite/base/pending_file.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "scoped_temp.hpp"

namespace {

using namespace kluven::suite;

// The unnamed temporary needs nothing removed; a named one (where the
// filesystem has no O_TMPFILE) must not outlive the signal.
TEST(SignalCleanupDeathTest, ASignalRemovesTheNamedTemporaryAndEndsTheProcessByIt) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const kluven::testing::ScopedTempFolder folder("kluven-signal");
    EXPECT_EXIT(
        {
          InstallSignalCleanup();
          PendingFile file(TemporaryKind::Named);
          std::string problem;
          if (!file.Open(folder / "report.txt", problem) || folder.Names().empty()) {
            ::_exit(1);  // no temporary to remove: the test would prove nothing
          }
          std::raise(signal);
          ::_exit(0);
        },
        ::testing::KilledBySignal(signal), "")
        << strsignal(signal);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{}) << strsignal(signal);
  }
}

}  // namespace
