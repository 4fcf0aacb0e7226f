/*
 * Gathers the text of write statements in one fixed buffer and passes it on to the selected
 * descriptor when the buffer is full, after each statement on a terminal, and at a flush, redirect
 * or close. Text goes from WriteStandardOutput through PutText and PutByte into the shared Output,
 * and leaves it in PassOnBuffer. The first failed write sets a flag there that keeps later text
 * from going out until the next open. Before OpenStandardOutput or RedirectStandardOutput has run,
 * text is dropped.
 */
#include "console/standard_output.hpp"

#include "console/user_break.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace kluven::console {
namespace {

// Fixed buffer: the programs allocate nothing at run time. Sized so that a
// whole run of any program fits, which keeps a file's writes to one call.
constexpr std::size_t kBufferSize = 4096;

struct OutputState {
  const char* programName = "program";
  const char* destination = "standard output";
  int descriptor = 1;
  bool isDevice = false;
  bool failed = false;
  bool open = false;
  std::size_t used = 0;
  char buffer[kBufferSize];
};

OutputState Output;

// Carries the failure report itself, so an error here is given up on quietly instead of being
// reported in turn. After a short write it goes on from the first unwritten byte.
void WriteAll(int descriptor, const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(descriptor, text, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void ReportFailedWrite(int error) {
  Output.failed = true;
  Output.used = 0;
  const char* cause = error == 0 ? "nothing written" : std::strerror(error);
  WriteAll(2, Output.programName, std::strlen(Output.programName));
  static constexpr char kCannotWrite[] = ": cannot write ";
  WriteAll(2, kCannotWrite, sizeof kCannotWrite - 1);
  WriteAll(2, Output.destination, std::strlen(Output.destination));
  WriteAll(2, ": ", 2);
  WriteAll(2, cause, std::strlen(cause));
  WriteAll(2, "\n", 1);
}

void PassOnBuffer() {
  std::size_t done = 0;
  while (done < Output.used && !Output.failed) {
    ssize_t written = ::write(Output.descriptor, Output.buffer + done, Output.used - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A return of 0 sets no errno, so 0 is passed and the report says "nothing written".
      ReportFailedWrite(written < 0 ? errno : 0);
      return;
    }
    done += static_cast<std::size_t>(written);
  }
  Output.used = 0;
}

// Makes room only when the next byte would not fit: byte 4097 causes the write of the first 4096.
void PutByte(char byte) {
  if (Output.used == kBufferSize) {
    PassOnBuffer();
    if (Output.failed) {
      return;
    }
  }
  Output.buffer[Output.used++] = byte;
}

void SelectDescriptor(int descriptor, const char* destination) {
  Output.descriptor = descriptor;
  Output.destination = destination;
  Output.isDevice = ::isatty(descriptor) == 1;
  Output.open = true;
}

void PutText(std::string_view text) {
  for (const char c : text) {
    // A carriage return already in the text is kept, so "\r\n" would go out as CR CR LF.
    if (c == '\n') {
      PutByte('\r');
    }
    PutByte(c);
    if (Output.failed) {
      return;
    }
  }
}

void PutBlanks(std::size_t count) {
  for (std::size_t i = 0; i < count && !Output.failed; ++i) {
    PutByte(' ');
  }
}

// A break noted since the last statement ends the program here, with what
// earlier statements left in the buffer passed on, and no report.
void EndOnPendingBreak() {
  if (!BreakPending()) {
    return;
  }
  if (Output.open && !Output.failed) {
    PassOnBuffer();
  }
  // _Exit runs no exit handlers and flushes no stdio streams, so the buffer has to be passed on
  // before it.
  std::_Exit(255);
}

}  // namespace

void OpenStandardOutput(const char* programName) {
  Output.programName = programName;
  Output.failed = false;
  Output.used = 0;
  std::signal(SIGPIPE, SIG_IGN);
  SelectDescriptor(1, "standard output");
}

void RedirectStandardOutput(int descriptor, const char* destination) {
  // Buffered text belongs to the old descriptor, so it must leave before the switch.
  FlushStandardOutput();
  SelectDescriptor(descriptor, destination);
}

void WriteStandardOutput(std::string_view text) { WriteStandardOutput(std::initializer_list<TextPiece>{text}); }

void WriteStandardOutput(std::initializer_list<TextPiece> pieces) {
  EndOnPendingBreak();
  if (!Output.open || Output.failed) {
    return;
  }
  for (const TextPiece& piece : pieces) {
    PutBlanks(piece.blanks);
    PutText(piece.text);
    if (Output.failed) {
      return;
    }
  }
  if (Output.isDevice) {
    PassOnBuffer();
  }
}

void FlushStandardOutput() {
  if (Output.open && !Output.failed) {
    PassOnBuffer();
  }
}

int CloseStandardOutput(int status) {
  EndOnPendingBreak();
  FlushStandardOutput();
  // Only a redirected descriptor is closed; 1 and 2 stay open for the process.
  if (Output.open && !Output.failed && Output.descriptor != 1 && Output.descriptor != 2) {
    ::close(Output.descriptor);
  }
  Output.open = false;
  return Output.failed ? 1 : status;
}

bool StandardOutputIsDevice() { return Output.isDevice; }
bool StandardOutputFailed() { return Output.failed; }

}  // namespace kluven::console
