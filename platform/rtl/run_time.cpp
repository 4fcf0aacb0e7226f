/*
 * Forwards start-up and exit to the console layer and registers that layer's flush as the run-time
 * error hook.
 */
#include "rtl/run_time.hpp"

#include "console/user_break.hpp"
#include "real48/run_error.hpp"

namespace kluven::rtl {

void StartRunTime(const char* programName) {
  console::OpenStandardOutput(programName);
  console::InstallBreakHandler();
  RunErrorHook = console::FlushStandardOutput;
}

int ExitRunTime(int status) { return console::CloseStandardOutput(status); }

}  // namespace kluven::rtl
