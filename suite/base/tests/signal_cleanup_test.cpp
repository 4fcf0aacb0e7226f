#include "suite/base/signal_cleanup.hpp"

#include "suite/base/pending_file.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

using namespace kluven::suite;
namespace fs = std::filesystem;

// The unnamed temporary needs nothing removed; a named one (where the
// filesystem has no O_TMPFILE) must not outlive the signal.
TEST(SignalCleanupDeathTest, ASignalRemovesTheNamedTemporaryAndEndsTheProcessByIt) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    std::string pattern = (fs::temp_directory_path() / "kluven-signal-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    EXPECT_EXIT(
        {
          InstallSignalCleanup();
          PendingFile file(TemporaryKind::Named);
          std::string problem;
          if (!file.Open((folder / "report.txt").string(), problem) || fs::is_empty(folder)) {
            ::_exit(1);  // no temporary to remove: the test would prove nothing
          }
          std::raise(signal);
          ::_exit(0);
        },
        ::testing::KilledBySignal(signal), "")
        << strsignal(signal);
    EXPECT_TRUE(fs::is_empty(folder)) << strsignal(signal);
    fs::remove_all(folder);
  }
}

}  // namespace
