/*
 * Puts the screen into a text mode if needed, then moves the console onto the terminal when that
 * opens, remembering the outcome for later queries.
 */
#include "video/direct_video.hpp"

#include "console/device_handle.hpp"
#include "console/standard_output.hpp"
#include "pc/pc.hpp"

namespace kluven::video {
namespace {

// False before StartDirectVideo runs, and after it when no terminal opened.
bool OnTerminal = false;

}  // namespace

bool IsTextMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }

void CheckVideoMode() {
  if (!IsTextMode(pc::ReadBiosByte(pc::BiosVideoMode))) {
    pc::SetVideoMode(ColourTextMode);
  }
}

void StartDirectVideo() {
  CheckVideoMode();
  const int terminal = console::OpenDeviceHandle(TerminalPath);
  OnTerminal = terminal >= 0;
  if (OnTerminal) {
    console::RedirectStandardOutput(terminal, "the terminal");
  }
}

bool ConsoleOnTerminal() { return OnTerminal; }

}  // namespace kluven::video
