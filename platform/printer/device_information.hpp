// The DOS device-information calls (IOCTL 4400h and 4401h), on the device
// handles the platform layers open.
//
// DOS keeps a device-information word for every open device handle. Here the
// word is kept in a small table, entered when a layer opens a device and
// read and set by the two calls. A handle that is not in the table is an
// invalid handle to both calls.
#pragma once

#include <cstdint>

namespace kluven::printer {

// Bits of the low byte of the word for a character device.
inline constexpr std::uint16_t CharacterDeviceBit = 0x0080;  // never changed by 4401h
inline constexpr std::uint16_t NotEndOfFileBit = 0x0040;
inline constexpr std::uint16_t RawModeBit = 0x0020;  // binary: no control-character handling

// DOS error codes the calls give.
inline constexpr std::uint16_t InvalidHandleError = 6;
inline constexpr std::uint16_t InvalidDataError = 13;

struct DeviceInformation {
  bool failed = false;           // the carry flag of the call
  std::uint16_t word = 0;        // the word (4400h) when not failed
  std::uint16_t errorCode = 0;   // when failed
};

// Enters an opened device handle with its initial word. The table holds a few
// handles; a full table keeps the handle out (its calls then fail).
void EnterDeviceHandle(int handle, std::uint16_t word);

// IOCTL 4400h: get device information.
DeviceInformation GetDeviceInformation(int handle);

// IOCTL 4401h: set device information. The high byte must be 0; the low byte
// replaces the kept one except for the character-device bit.
DeviceInformation SetDeviceInformation(int handle, std::uint16_t word);

}  // namespace kluven::printer
