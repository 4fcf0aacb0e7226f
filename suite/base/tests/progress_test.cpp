// The progress line against a clock the test moves: nothing before the
// delay, at most ten draws a second after it, the time left as h:mm:ss,
// erased at the end.
#include "suite/base/progress.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
        progress.Update("round 1 of 3", 2.2, start + c.at[i]);
      }
      text = sink.Text();
    }
    int draws = 0;
    for (std::size_t at = text.find("\r\033[Kround 1 of 3"); at != std::string::npos;
         at = text.find("\r\033[Kround 1 of 3", at + 1)) {
      ++draws;
    }
    EXPECT_EQ(draws, c.draws) << c.name << ": " << text;
    if (c.draws > 0) {
      EXPECT_NE(text.find("round 1 of 3, about 0:00:03 left"), std::string::npos) << c.name << ": rounded up";
      EXPECT_EQ(sink.Text(), text + "\r\033[K") << c.name << ": erased when done";
    } else {
      EXPECT_EQ(sink.Text(), "") << c.name;
    }
  }
}

TEST(Progress, EveryPhaseIsDrawnWithTheTimeLeftWhenKnown) {
  const Progress::Clock::time_point start{};
  Sink sink;
  Progress progress(true, start, 0s, sink.Stream());
  // Within a tenth of a second of each other: each new phase is drawn, a
  // second update within one is not.
  progress.Update("estimating mpfr:113 (6 of 6)", std::nullopt, start);
  progress.Update("round 15 of 15", 150.0, start + 10ms);
  progress.Update("round 16 of 16", 149.0, start + 20ms);
  progress.Update("plotting real48 (5 of 6)", 3725.5, start + 30ms);
  EXPECT_EQ(sink.Text(),
            "\r\033[Kestimating mpfr:113 (6 of 6)"
            "\r\033[Kround 15 of 15, about 0:02:30 left"
            "\r\033[Kplotting real48 (5 of 6), about 1:02:06 left");
}

TEST(HoursMinutesSeconds, RoundsUpToWholeSeconds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00:00"},          {0.2, "0:00:01"},    {59.5, "0:01:00"}, {3599.1, "1:00:00"},
               {36000 * 10, "100:00:00"}, {-4, "0:00:00"}, {NAN, "0:00:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(HoursMinutesSeconds(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace kluven::suite
