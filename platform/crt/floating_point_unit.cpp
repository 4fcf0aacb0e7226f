// Floating-point unit set-up and the trap handler.
//
// On x86-64 the double arithmetic runs in SSE and long double in the x87
// unit; both are set up alike, so that a trapped condition is caught
// whichever unit meets it. The handler runs on the signal the processor
// raises for an unmasked exception; it never returns to the faulting
// instruction.
#include "crt/floating_point_unit.hpp"

#include "console/standard_output.hpp"
#include "crt/run_time.hpp"
#include "crt/standard_error.hpp"

#include <csignal>
#include <fenv.h>
#include <unistd.h>

namespace kluven::crt {
namespace {

const char* CauseOf(int code) {
  switch (code) {
    case FPE_FLTINV:
      return "Domain";
    case FPE_FLTDIV:
      return "Divide by 0";
    case FPE_FLTOVF:
      return "Overflow";
    default:
      return nullptr;
  }
}

void HandleFloatingPointTrap(int signal, siginfo_t* info, void*) {
  const char* cause = CauseOf(info->si_code);
  if (cause == nullptr) {
    // Not a floating-point trap of ours (an integer division, say): the
    // default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  // Standard output is flushed as at any exit, then the one-line report.
  console::CloseStandardOutput(0);
  WriteStandardError("Floating point error: ");
  WriteStandardError(cause);
  WriteStandardError(".\n");
  ::_exit(1);
}

}  // namespace

unsigned short ReadControlWord() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
#else
  return 0;
#endif
}

void SetUpFloatingPointUnit() {
  struct sigaction action {};
  action.sa_sigaction = HandleFloatingPointTrap;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);

#if defined(__x86_64__) || defined(__i386__)
  unsigned short controlWord = kControlWord;
  __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(controlWord));
  unsigned int csr = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(csr));
  // Exception flags cleared; invalid (bit 7), zero divide (bit 9) and
  // overflow (bit 10) unmasked; the other masks, rounding and flush modes as
  // they were.
  csr &= ~0x3FU;
  csr &= ~((1U << 7) | (1U << 9) | (1U << 10));
  __asm__ volatile("ldmxcsr %0" : : "m"(csr));
#else
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
}

}  // namespace kluven::crt
