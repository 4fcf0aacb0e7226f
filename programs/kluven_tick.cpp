// kluven_tick: 2499 passes of the kernel timed with the tick stopwatch, then
// the elapsed seconds to two decimals and the final A itself.
#include "kernel/kernel.hpp"
#include "numtext/format_fixed.hpp"
#include "real48/real48.hpp"
#include "rtl/run_time.hpp"
#include "tickwatch/tickwatch.hpp"

namespace {

using kluven::Real48;
using namespace kluven::tickwatch;
using kluven::rtl::WriteLine;

Real48 A;

}  // namespace

int main() {
  kluven::rtl::StartRunTime("kluven_tick");

  WriteLine("start");
  A = Real48(1);
  TickStopwatch(StartMode);
  A = kluven::RunKernel(2499, A, kluven::Tangent);
  TickStopwatch(StopMode);
  WriteLine("stop");
  WriteLine("elapsed time is ", kluven::FormatFixed(ElapsedSeconds, 10, 2), " seconds");
  WriteLine("A =", kluven::FormatFixed(A, 15, 14));
  return kluven::rtl::ExitRunTime(0);
}
