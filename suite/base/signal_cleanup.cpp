/*
 * Keeps a small table of named temporary files, a descriptor whose line is to be erased and a
 * child's process id, for a signal handler to act on. Ordinary code sets this state; UndoAndEnd
 * reads it, undoes what it lists and then lets the signal take its default action. SignalsHeld
 * blocks the same signals, so that a change of several steps is not seen half done.
 */
#include "suite/base/signal_cleanup.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iterator>

namespace kluven::suite {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, so plain data: a slot is filled before it is marked
// in use, and the signals are held while that happens.
struct Temporary {
  volatile std::sig_atomic_t inUse;
  int folder;
  char name[64];
};
Temporary temporaries[4];
volatile std::sig_atomic_t lineToErase = -1;
volatile std::sig_atomic_t childToEnd = 0;

sigset_t TheSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) {
    sigaddset(&set, signal);
  }
  return set;
}

// Only async-signal-safe calls from here on.
void UndoAndEnd(int signal) {
  const pid_t child = childToEnd;
  if (child > 0) {
    ::kill(child, signal);
  }
  for (const Temporary& temporary : temporaries) {
    if (temporary.inUse != 0) {
      ::unlinkat(temporary.folder, temporary.name, 0);
    }
  }
  const int line = lineToErase;
  if (line >= 0) {
    const char erase[] = "\r\033[K";
    [[maybe_unused]] const ssize_t ignored = ::write(line, erase, sizeof erase - 1);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
  // A signal is blocked while its own handler runs, so the raise only leaves it pending;
  // unblocking it delivers it, now with the default action.
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal);
  ::sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

}  // namespace

void InstallSignalCleanup() {
  struct sigaction handler {};
  handler.sa_handler = UndoAndEnd;
  // Blocks all three during the handler, so a second signal cannot start the cleanup again midway.
  handler.sa_mask = TheSignals();
  for (const int signal : kSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
      ::sigaction(signal, &handler, nullptr);
    }
  }
}

void SetChildToEnd(pid_t child) { childToEnd = child; }

int RegisterTemporary(int folder, const char* name) {
  // At most 63 characters fit beside the terminating null.
  if (std::strlen(name) >= sizeof temporaries[0].name) {
    return -1;
  }
  for (int slot = 0; slot < static_cast<int>(std::size(temporaries)); ++slot) {
    Temporary& temporary = temporaries[slot];
    if (temporary.inUse == 0) {
      temporary.folder = folder;
      std::strcpy(temporary.name, name);
      temporary.inUse = 1;
      return slot;
    }
  }
  return -1;
}

void ForgetTemporary(int slot) {
  if (slot >= 0) {
    temporaries[slot].inUse = 0;
  }
}

void SetLineToErase(int descriptor) { lineToErase = descriptor; }

SignalsHeld::SignalsHeld() {
  const sigset_t signals = TheSignals();
  ::sigprocmask(SIG_BLOCK, &signals, &previous_);
}

// Puts back the earlier mask rather than unblocking, so an inner hold does not end an outer one.
SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kluven::suite
