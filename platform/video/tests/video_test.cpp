#include "video/direct_video.hpp"

#include "pc/pc.hpp"
#include "pc/simulation.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using kluven::pc::BiosVideoMode;

struct ModeCase {
  std::uint8_t before;
  std::uint8_t after;
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << "mode " << int{c.before} << " to " << int{c.after}; }

class VideoModeCheck : public ::testing::TestWithParam<ModeCase> {};

TEST_P(VideoModeCheck, SetsColourTextOnlyOutsideTheTextModes) {
  kluven::pc::ResetMachine(kluven::pc::ClockSource::Stepped);
  kluven::pc::WriteBiosByte(BiosVideoMode, GetParam().before);
  kluven::video::CheckVideoMode();
  EXPECT_EQ(kluven::pc::ReadBiosByte(BiosVideoMode), GetParam().after);
}

// 0 to 3 and 7 are text modes and stay; 4 to 6 (CGA graphics) and the later
// graphics modes become mode 3.
INSTANTIATE_TEST_SUITE_P(Modes, VideoModeCheck,
                         ::testing::Values(ModeCase{0, 0}, ModeCase{1, 1}, ModeCase{2, 2}, ModeCase{3, 3},
                                           ModeCase{7, 7}, ModeCase{4, 3}, ModeCase{6, 3}, ModeCase{8, 3},
                                           ModeCase{0x13, 3}),
                         [](const auto& test) { return "mode" + std::to_string(test.param.before); });

}  // namespace
