#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

PortWriteHook CurrentPortWriteHook = nullptr;

void SetPortWriteHook(PortWriteHook hook) {
  EnsurePoweredOn();
  CurrentPortWriteHook = hook;
}

void WritePort(std::uint16_t port, std::uint8_t value) {
  EnsurePoweredOn();
  if (CurrentPortWriteHook != nullptr) {
    CurrentPortWriteHook(port, value);
    ForgetHeldInputClock();
  }
  if (port == TimerControlPort) {
    WriteTimerControl(value);
  } else if (port == TimerChannel0Port) {
    WriteTimerData(value);
  }
}

std::uint8_t ReadPort(std::uint16_t port) {
  EnsurePoweredOn();
  if (port == TimerChannel0Port) return ReadTimerData();
  return 0xFF;  // nothing answers: the bus floats high
}

}  // namespace kluven::pc
