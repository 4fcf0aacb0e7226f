// What a run undoes when SIGINT, SIGTERM or SIGHUP ends it: the temporary
// files it has named are removed and its progress line is erased; then the
// process ends by that same signal, so that the shell shows status
// 128 + signal and a script that ran it stops as it would for any command.
#pragma once

#include <signal.h>
#include <sys/types.h>

namespace kluven::suite {

// Handles the three signals from now on; one ignored when the program
// started (nohup, a background job) stays ignored.
void InstallSignalCleanup();

// The temporary file `name` in the folder open as `folder` is this run's
// until forgotten; returns its slot, or -1 when every slot is taken. Call
// with the signals held, from before the file is made until it is
// registered, so that a signal never finds a file without its name.
int RegisterTemporary(int folder, const char* name);
void ForgetTemporary(int slot);

// A line on `descriptor` that a signal must erase; -1 for none.
void SetLineToErase(int descriptor);

// A child process that the signal must end too; 0 for none.
void SetChildToEnd(pid_t child);

// Holds SIGINT, SIGTERM and SIGHUP for the life of the object; one that
// arrives meanwhile is handled at its end.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace kluven::suite
