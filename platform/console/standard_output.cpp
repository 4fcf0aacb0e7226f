#include "console/standard_output.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <unistd.h>

namespace kluven::console {
namespace {

// Fixed buffer: the programs allocate nothing at run time. Sized so that a
// whole run of any program fits, which keeps a file's writes to one call.
constexpr std::size_t kBufferSize = 4096;

struct OutputState {
  const char* programName = "program";
  int descriptor = 1;
  bool isDevice = false;
  bool failed = false;
  bool open = false;
  std::size_t used = 0;
  char buffer[kBufferSize];
};

OutputState Output;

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
  static constexpr char kMiddle[] = ": cannot write standard output: ";
  WriteAll(2, kMiddle, sizeof kMiddle - 1);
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
      ReportFailedWrite(written < 0 ? errno : 0);
      return;
    }
    done += static_cast<std::size_t>(written);
  }
  Output.used = 0;
}

void PutByte(char byte) {
  if (Output.used == kBufferSize) {
    PassOnBuffer();
    if (Output.failed) {
      return;
    }
  }
  Output.buffer[Output.used++] = byte;
}

void SelectDescriptor(int descriptor) {
  Output.descriptor = descriptor;
  Output.isDevice = ::isatty(descriptor) == 1;
  Output.open = true;
}

}  // namespace

void OpenStandardOutput(const char* programName) {
  Output.programName = programName;
  Output.failed = false;
  Output.used = 0;
  std::signal(SIGPIPE, SIG_IGN);
  SelectDescriptor(1);
}

void RedirectStandardOutput(int descriptor) {
  FlushStandardOutput();
  SelectDescriptor(descriptor);
}

void WriteStandardOutput(std::string_view text) {
  if (!Output.open || Output.failed) {
    return;
  }
  for (const char c : text) {
    if (c == '\n') {
      PutByte('\r');
    }
    PutByte(c);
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
  FlushStandardOutput();
  if (Output.open && !Output.failed && Output.descriptor != 1 && Output.descriptor != 2) {
    ::close(Output.descriptor);
  }
  Output.open = false;
  return Output.failed ? 1 : status;
}

bool StandardOutputIsDevice() { return Output.isDevice; }
bool StandardOutputFailed() { return Output.failed; }

}  // namespace kluven::console
