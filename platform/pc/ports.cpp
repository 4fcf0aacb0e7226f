/*
 * Runs the port-write hook ahead of a write's own effect and then drops the held input clock,
 * because the hook may have let time pass.
 */
#include "machine_internal.hpp"
#include "pc/pc.hpp"

namespace kluven::pc {

namespace {

PortWriteHook CurrentPortWriteHook = nullptr;

}  // namespace

void SetPortWriteHook(PortWriteHook hook) {
  EnsurePoweredOn();
  CurrentPortWriteHook = hook;
  PortWriteHookSet = hook != nullptr;
  if (PortWriteHookSet) SyncedToHeldReading = false;
}

void detail::PrepareForPortWriteAfresh(std::uint16_t port, std::uint8_t value) {
  EnsurePoweredOn();
  if (PortWriteHookSet) {
    CurrentPortWriteHook(port, value);
    ForgetHeldInputClock();
  }
}

}  // namespace kluven::pc
