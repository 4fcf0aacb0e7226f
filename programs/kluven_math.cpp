// kluven_math: 2500 passes of the kernel timed on timer 1 of the interval
// timer library, the whole run on one line ending with the elapsed seconds.
#include "timed_program.hpp"

int main() {
  using namespace kluven::programs;
  using kluven::rtl::Write;

  kluven::rtl::StartRunTime("kluven_math");
  kluven::printer::OpenPrinterDevice();
  kluven::printer::SetPrinterRawMode();

  A = kluven::Real48(1);
  kluven::hrtimer::InitTimerLibrary();
  Write("KLUVEN (MATH) BENCHMARK ");
  Write("start...");
  RunTimedKernel();
  Write("stop!   ");
  kluven::rtl::WriteLine("Elapsed time was ", ElapsedSecondsText(), " seconds.");
  return kluven::rtl::ExitRunTime(0);
}
