// The progress line against a clock the test moves: nothing before the
// delay, at most ten draws a second after it, erased at the end.
#include "suite/progress.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kluven::suite {
namespace {

using namespace std::chrono_literals;

// What a Progress wrote, read back from a memory stream.
class Sink {
 public:
  Sink() : stream_(::open_memstream(&buffer_, &size_)) {}
  ~Sink() {
    std::fclose(stream_);
    std::free(buffer_);
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  std::FILE* Stream() const { return stream_; }
  std::string Text() {
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

TEST(Progress, ShowsOnlyAfterTheDelayAndRedrawsAtMostTenTimesASecond) {
  const Progress::Clock::time_point start{};
  const struct {
    const char* name;
    bool enabled;
    Progress::Clock::duration at[3];  // three updates, at these times after the start
    int draws;
  } cases[] = {
      {"every update before the delay", true, {100ms, 500ms, 999ms}, 0},
      {"the first update at the delay draws", true, {999ms, 1000ms, 1050ms}, 1},
      {"a tenth of a second between draws", true, {1000ms, 1099ms, 1100ms}, 2},
      {"each update far enough apart", true, {1s, 2s, 3s}, 3},
      {"not enabled", false, {1s, 2s, 3s}, 0},
  };
  for (const auto& c : cases) {
    Sink sink;
    std::string text;
    {
      Progress progress(c.enabled, start, 1s, sink.Stream());
      for (int i = 0; i < 3; ++i) {
        progress.Update("double", i + 1, 3, 2.2, start + c.at[i]);
      }
      text = sink.Text();
    }
    int draws = 0;
    for (std::size_t at = text.find("\r\033[Kdouble: pass "); at != std::string::npos;
         at = text.find("\r\033[Kdouble: pass ", at + 1)) {
      ++draws;
    }
    EXPECT_EQ(draws, c.draws) << c.name << ": " << text;
    if (c.draws > 0) {
      EXPECT_NE(text.find("of 3, about 3 s left"), std::string::npos) << c.name << ": rounded up";
      EXPECT_EQ(sink.Text(), text + "\r\033[K") << c.name << ": erased when done";
    } else {
      EXPECT_EQ(sink.Text(), "") << c.name;
    }
  }
}

}  // namespace
}  // namespace kluven::suite
