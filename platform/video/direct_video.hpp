// The direct-video console of kluven_hr: its text goes to the screen itself,
// whatever standard output is redirected to.
//
// The screen is the process's controlling terminal (/dev/tty). The console is
// the standard output layer moved onto that terminal, so text mode, one flush
// per write statement, the failed-write report and the user break hold
// unchanged. A process that has no terminal at all keeps standard output as
// its console instead, so that its text is not lost.
#pragma once

#include <cstdint>

namespace kluven::video {

inline constexpr char TerminalPath[] = "/dev/tty";
inline constexpr std::uint8_t ColourTextMode = 3;  // 80 x 25 colour text

// True for the BIOS text modes the layer writes in: 0 to 3 and 7.
bool IsTextMode(std::uint8_t mode);

// Sets BIOS video mode 3 when the current mode is not a text mode.
void CheckVideoMode();

// The layer's start-up, after the run time's: the video-mode check, then the
// console moved onto the terminal. Standard output must be open.
void StartDirectVideo();

// Whether the console went to the terminal (false: no terminal, standard
// output kept).
bool ConsoleOnTerminal();

}  // namespace kluven::video
