/*
 * Holds the single printer handle, which must be opened before raw mode can reach its table entry.
 */
#include "printer/printer_device.hpp"

#include "console/device_handle.hpp"
#include "printer/device_information.hpp"

namespace kluven::printer {
namespace {

int Handle = -1;

}  // namespace

void OpenPrinterDevice() {
  Handle = console::OpenDeviceHandle(PrinterDevicePath);
  EnterDeviceHandle(Handle, PrinterDefaultInformation);
}

void SetPrinterRawMode() {
  const DeviceInformation information = GetDeviceInformation(Handle);
  // The set call refuses a nonzero high byte, so 0x20C0 goes out as 0x00E0.
  const auto raw = static_cast<std::uint16_t>((information.word | RawModeBit) & 0x00FFU);
  SetDeviceInformation(Handle, raw);
}

int PrinterHandle() { return Handle; }

}  // namespace kluven::printer
