// What the four timed programs share: their program-level variables, timer 1
// around 2500 passes of the kernel, and the texts of the two figures. The
// interval timer library is the revision the including program links.
#pragma once

#include "hrtimer/hrtimer.hpp"
#include "kernel/kernel.hpp"
#include "numtext/format_fixed.hpp"
#include "printer/printer_device.hpp"
#include "real48/real48.hpp"
#include "rtl/run_time.hpp"

#include <cstdint>
#include <string>

namespace kluven::programs {

inline Real48 A;
inline std::int32_t StartCount;  // from ReadTimer; not used
inline std::int32_t Total;       // microseconds on timer 1

// Nothing but the kernel runs between the start and the stop, and the
// hardware is back in its normal mode before any further text.
inline void RunTimedKernel() {
  hrtimer::StartTimer(1);
  A = RunKernel(2500, A, Tangent);
  hrtimer::StopTimer(1);
  hrtimer::RestoreTimerHardware();
  hrtimer::ReadTimer(1, StartCount, Total);
}

inline FixedText ElapsedSecondsText() { return FormatFixed(Real48(Total) / Real48(1000000), 10, 6); }

// A / 2501, which is 1 with exact arithmetic.
inline FixedText ResolutionText() { return FormatFixed(A / Real48(2501), 15, 14); }

// kluven_hrt and kluven_hrv: one screen under two banners.
inline int RunBannerProgram(const char* programName, const char* banner) {
  rtl::StartRunTime(programName);
  printer::OpenPrinterDevice();
  printer::SetPrinterRawMode();

  A = Real48(1);
  hrtimer::InitTimerLibrary();
  rtl::WriteLine();
  rtl::WriteLine(banner);
  rtl::WriteLine();
  rtl::Write("start...");
  RunTimedKernel();
  rtl::WriteLine("stop");
  rtl::WriteLine();
  rtl::WriteLine("Elapsed time for 2500 iterations was ", ElapsedSecondsText(), " seconds,");
  rtl::WriteLine("and the resolution for 'A' was ", ResolutionText());
  return rtl::ExitRunTime(0);
}

}  // namespace kluven::programs
