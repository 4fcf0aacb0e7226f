// The printer layer of the timed programs: a text file bound to the device
// "LPT1" and opened for output at start-up, never written.
//
// LPT1 stands for the system's null device. Its handle is entered in the
// device-information table with the word of a printer in its default (cooked)
// mode. The handle is not closed by the program: it goes with the process at
// exit, as DOS closes the handles of a program that ends.
#pragma once

#include <cstdint>

namespace kluven::printer {

// What the device name LPT1 is bound to.
inline constexpr char PrinterDevicePath[] = "/dev/null";

// Character device, not at end of file, cooked; in the high byte, bit 13:
// the driver supports output until busy.
inline constexpr std::uint16_t PrinterDefaultInformation = 0x20C0;

// Binds the text file to LPT1 and opens it for output. A failed open leaves
// no handle; nothing is reported.
void OpenPrinterDevice();

// Puts the printer handle into raw mode: 4400h, bit 5 of the low byte set and
// the high byte cleared, 4401h with that word. No result is examined.
void SetPrinterRawMode();

// The open printer handle, or -1.
int PrinterHandle();

}  // namespace kluven::printer
