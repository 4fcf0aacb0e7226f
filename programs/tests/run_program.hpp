// Runs a program as a user would, with its standard output on a pipe, a
// file, a full device, a closed pipe, a closed descriptor or a
// pseudo-terminal, and collects everything it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

namespace kluven::testing {

enum class OutputTo {
  Pipe,              // a pipe the test reads to the end
  File,              // a regular file, read back after the run
  FullDevice,        // /dev/full: every write fails with ENOSPC
  ClosedPipe,        // a pipe whose reading end is closed before the run
  ClosedDescriptor,  // descriptor 1 not open at all
  Terminal,          // the pseudo-terminal (needs withTerminal)
};

struct RunOptions {
  OutputTo output = OutputTo::Pipe;
  // The program gets a pseudo-terminal as its controlling terminal (and as
  // standard input). Without it the program runs in a session of its own with
  // no terminal at all.
  bool withTerminal = false;
  // A break (SIGINT) is pending when the program starts: it is blocked across
  // exec and sent at once, so the program meets it as soon as it unblocks it.
  bool interruptAtStart = false;
  // The command-line arguments after the program's name.
  std::vector<std::string> arguments = {};
  // Standard error on the pseudo-terminal too (needs withTerminal).
  bool standardErrorToTerminal = false;
  // NAME=VALUE settings added to the test's own environment.
  std::vector<std::string> environment = {};
  // With OutputTo::File: what the file holds before the run; the program's
  // standard output starts after it.
  std::string fileHolds = {};
  // When not 0, sent to the program as soon as the terminal has shown
  // `signalOnTerminalText` (needs withTerminal).
  int signalOnTerminal = 0;
  std::string signalOnTerminalText = {};
};

struct RunResult {
  std::string standardOutput;  // pipe or file contents
  std::string standardError;
  std::string terminal;        // what reached the pseudo-terminal
  bool exited = false;
  int exitStatus = -1;         // when exited
  int signal = 0;              // when killed by a signal
};

RunResult RunProgram(const std::string& path, const RunOptions& options = {});

// Whether the programs run under a cross build's emulator. A program there
// cannot start a program of its own target (qemu-user without binfmt runs
// only what it is handed), so kluven_suite's child processes fail to start.
bool UnderEmulator();

}  // namespace kluven::testing
