// The user break of the 48-bit programs: Ctrl-C (SIGINT) stands for
// Ctrl-Break.
//
// The signal handler only notes the break. The console acts on it: the next
// write statement, or the close at exit when no statement follows, passes on
// what is already buffered and ends the process with status 255, without a
// report. Code that writes nothing (the kernel loop, the timer library) is
// never interrupted.
#pragma once

namespace kluven::console {

// Installs the handler and unblocks SIGINT, so that a break that was pending
// when the process started (blocked across exec) is delivered now.
void InstallBreakHandler();

bool BreakPending();

}  // namespace kluven::console
