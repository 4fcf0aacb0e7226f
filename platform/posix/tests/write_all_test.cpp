// WriteAll over a scripted write(2): interrupted and short writes are carried
// on to the end; a failure, or a write of nothing, stops it with errno set.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "posix/write_all.hpp"

namespace {

// Each call of the stand-in takes the next step: a count of bytes to accept,
// or -errno to fail with.
std::vector<ssize_t> g_steps;
std::size_t g_next = 0;
std::string g_written;

ssize_t ScriptedWrite(int /*descriptor*/, const void* data, std::size_t size) {
  const ssize_t step = g_next < g_steps.size() ? g_steps[g_next++] : static_cast<ssize_t>(size);
  if (step < 0) {
    errno = static_cast<int>(-step);
    return -1;
  }
  const auto n = std::min(static_cast<std::size_t>(step), size);
  g_written.append(static_cast<const char*>(data), n);
  return static_cast<ssize_t>(n);
}

struct WriteCase {
  const char* name;
  std::vector<ssize_t> steps;
  bool ok;
  int error;             // errno after a failure
  std::size_t written;   // bytes through before it ended
};

TEST(WriteAll, CarriesOnThroughShortAndInterruptedWritesAndStopsOnNothingWritten) {
  const std::string text = "0123456789";
  const WriteCase cases[] = {
      {"one write", {}, true, 0, 10},
      {"short writes", {3, 1, 4}, true, 0, 10},
      {"interrupted", {-EINTR, 2, -EINTR}, true, 0, 10},
      {"failed", {4, -ENOSPC}, false, ENOSPC, 4},
      {"nothing written", {6, 0}, false, EIO, 6},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_steps = c.steps;
    g_next = 0;
    g_written.clear();
    errno = 0;
    EXPECT_EQ(kluven::posix::WriteAllWith(&ScriptedWrite, 1, text.data(), text.size()), c.ok);
    EXPECT_EQ(g_written, text.substr(0, c.written));
    if (!c.ok) {
      EXPECT_EQ(errno, c.error);
    }
  }
}

}  // namespace
