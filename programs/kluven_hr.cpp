// kluven_hr: 2500 passes of the kernel timed on timer 1 of the interval timer
// library (revision 1), written on the screen through the direct-video
// console whatever standard output is redirected to.
#include "timed_program.hpp"
#include "video/direct_video.hpp"

int main() {
  using namespace kluven::programs;
  using kluven::rtl::WriteLine;

  kluven::rtl::StartRunTime("kluven_hr");
  kluven::video::StartDirectVideo();
  kluven::printer::OpenPrinterDevice();  // left in its default mode

  kluven::hrtimer::InitTimerLibrary();
  WriteLine("KLUVEN BENCHMARK");
  WriteLine("uses high resolution timing. Takes the tan of the arctan");
  WriteLine("of the exponent of the natural log of the square root of the square.");
  WriteLine();
  kluven::rtl::Write("start...");
  A = kluven::Real48(1);
  RunTimedKernel();
  WriteLine("stop");
  WriteLine();
  WriteLine("Total time for the 2500 iteration run is ", ElapsedSecondsText(), " seconds.");
  WriteLine("and resolution of 'A' =", ResolutionText());
  return kluven::rtl::ExitRunTime(0);
}
