/*
 * Turns SIGINT into a flag that the console polls through BreakPending; nothing here clears it, so
 * a break stays pending.
 */
#include "console/user_break.hpp"

#include <csignal>
#include <signal.h>

namespace kluven::console {
namespace {

volatile std::sig_atomic_t BreakFlag = 0;

void NoteBreak(int) { BreakFlag = 1; }

}  // namespace

void InstallBreakHandler() {
  struct sigaction action {};
  action.sa_handler = NoteBreak;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted resume after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);

  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
}

bool BreakPending() { return BreakFlag != 0; }

}  // namespace kluven::console
