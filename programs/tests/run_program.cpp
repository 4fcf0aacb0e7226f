#include "run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "scoped_temp.hpp"

namespace kluven::testing {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(std::string("RunProgram: ") + what);
  }
}

// A program's longest run in the tests takes a few seconds; under an emulator
// (a cross build's tests) up to some fifty times as long.
#if defined(KLUVEN_PROGRAM_EMULATOR)
constexpr std::chrono::seconds kRunDeadline(600);
#else
constexpr std::chrono::seconds kRunDeadline(60);
#endif

// Reads from the given descriptors until each reports end of input (a pty
// master reports EIO once the last slave is closed), or the deadline, at
// which the child is killed. Sends the signal the options ask for once the
// terminal shows its text.
void Drain(pid_t child, const RunOptions& options, int out, int err, int master, RunResult& result) {
  bool signalDue = options.signalOnTerminal != 0;
  std::string* targets[3] = {&result.standardOutput, &result.standardError, &result.terminal};
  int fds[3] = {out, err, master};
  const auto deadline = std::chrono::steady_clock::now() + kRunDeadline;
  for (;;) {
    pollfd polls[3];
    nfds_t count = 0;
    int index[3];
    for (int i = 0; i < 3; ++i) {
      if (fds[i] >= 0) {
        polls[count] = {fds[i], POLLIN, 0};
        index[count++] = i;
      }
    }
    if (count == 0) {
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      return;
    }
    if (::poll(polls, count, 1000) <= 0) {
      continue;
    }
    for (nfds_t p = 0; p < count; ++p) {
      if (polls[p].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t n = ::read(polls[p].fd, buffer, sizeof buffer);
      if (n > 0) {
        targets[index[p]]->append(buffer, static_cast<std::size_t>(n));
        if (signalDue && result.terminal.find(options.signalOnTerminalText) != std::string::npos) {
          ::kill(child, options.signalOnTerminal);
          signalDue = false;
        }
      } else {
        ::close(fds[index[p]]);
        fds[index[p]] = -1;
      }
    }
  }
}

// A cross build's programs run under the emulator that runs its tests.
#ifdef KLUVEN_PROGRAM_EMULATOR
constexpr bool kUnderEmulator = true;
#else
constexpr bool kUnderEmulator = false;
#define KLUVEN_PROGRAM_EMULATOR
#endif
std::vector<char*> CommandLine(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<const char*> words = {KLUVEN_PROGRAM_EMULATOR path.c_str()};
  for (const std::string& argument : arguments) {
    words.push_back(argument.c_str());
  }
  words.push_back(nullptr);
  std::vector<char*> line;
  for (const char* word : words) {
    line.push_back(const_cast<char*>(word));  // execv's prototype; it writes nothing
  }
  return line;
}

// The test's own environment with `more` after it; built before the fork,
// so that the child only calls exec.
std::vector<char*> Environment(const std::vector<std::string>& more) {
  std::vector<char*> settings;
  for (char** setting = environ; *setting != nullptr; ++setting) {
    settings.push_back(*setting);
  }
  for (const std::string& setting : more) {
    settings.push_back(const_cast<char*>(setting.c_str()));  // execve's prototype; it writes nothing
  }
  settings.push_back(nullptr);
  return settings;
}

}  // namespace

bool UnderEmulator() { return kUnderEmulator; }

RunResult RunProgram(const std::string& path, const RunOptions& options) {
  RunResult result;
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  Check(::pipe(errPipe) == 0, "pipe");
  if (options.output == OutputTo::Pipe || options.output == OutputTo::ClosedPipe) {
    Check(::pipe(outPipe) == 0, "pipe");
    if (options.output == OutputTo::ClosedPipe) {
      ::close(outPipe[0]);
      outPipe[0] = -1;
    }
  }
  std::optional<ScopedTempFile> file;
  int fileFd = -1;
  if (options.output == OutputTo::File) {
    fileFd = file.emplace("kluven-run").descriptor();
    Check(::write(fileFd, options.fileHolds.data(), options.fileHolds.size()) ==
              static_cast<ssize_t>(options.fileHolds.size()),
          "write");
  }
  int master = -1;
  int slave = -1;
  if (options.withTerminal) {
    Check(::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0, "openpty");
    // Raw output: the test sees the bytes the program wrote, not the
    // terminal's own line-end translation.
    termios mode{};
    ::tcgetattr(slave, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave, TCSANOW, &mode);
  }

  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigset_t previous;
  if (options.interruptAtStart) {
    ::sigprocmask(SIG_BLOCK, &interrupt, &previous);
  }

  const std::vector<char*> commandLine = CommandLine(path, options.arguments);
  const std::vector<char*> environment = Environment(options.environment);
  const pid_t child = ::fork();
  Check(child >= 0, "fork");
  if (child == 0) {
    ::setsid();
    if (options.withTerminal) {
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
    } else {
      const int none = ::open("/dev/null", O_RDONLY);
      ::dup2(none, 0);
    }
    switch (options.output) {
      case OutputTo::Pipe:
      case OutputTo::ClosedPipe:
        ::dup2(outPipe[1], 1);
        break;
      case OutputTo::File:
        ::dup2(fileFd, 1);
        break;
      case OutputTo::FullDevice:
        ::dup2(::open("/dev/full", O_WRONLY), 1);
        break;
      case OutputTo::ClosedDescriptor:
        ::close(1);
        break;
      case OutputTo::Terminal:
        ::dup2(slave, 1);
        break;
    }
    ::dup2(options.standardErrorToTerminal ? slave : errPipe[1], 2);
    for (int fd = 3; fd < 1024; ++fd) {
      ::close(fd);
    }
    if (options.interruptAtStart) {
      ::raise(SIGINT);  // stays pending: blocked, and exec keeps the mask
    }
    ::execve(commandLine[0], commandLine.data(), environment.data());
    ::_exit(127);
  }
  if (options.interruptAtStart) {
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  }
  for (int fd : {outPipe[1], errPipe[1], slave}) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  if (file) {
    file->Close();
  }
  Drain(child, options, outPipe[0], errPipe[0], master, result);

  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  if (file) {
    result.standardOutput = ReadFile(file->path());
  }
  return result;
}

}  // namespace kluven::testing
