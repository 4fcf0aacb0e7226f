/*
 * Takes one reading of the BIOS tick count into the caller's sample, byte by byte.
 */
#include "tickwatch/tickwatch.hpp"

#include "pc/pc.hpp"

namespace kluven::tickwatch {

void ReadTickCount(TickSample& sample) {
  sample.ZeroWord = 0;
  pc::DisableInterrupts();
  sample.TickLow = pc::ReadBiosByte(pc::BiosTickCount);
  sample.TickMid = pc::ReadBiosByte(pc::BiosTickCount + 1);
  sample.TickHigh = pc::ReadBiosByte(pc::BiosTickCount + 2);
  // Enabled whatever the state on entry; a caller that had interrupts disabled finds them enabled.
  pc::EnableInterrupts();
}

}  // namespace kluven::tickwatch
