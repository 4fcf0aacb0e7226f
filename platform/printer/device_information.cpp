/*
 * Keeps one 16-bit word per device handle in a table of four slots that the functions below share.
 * A slot is free while its handle is negative, so negative handles are turned away before any
 * search. Entering a handle has to come first: reading or setting an unknown one fails.
 */
#include "printer/device_information.hpp"

#include <array>
#include <cstddef>

namespace kluven::printer {
namespace {

struct DeviceEntry {
  int handle = -1;
  std::uint16_t word = 0;
};

std::array<DeviceEntry, 4> DeviceTable;

DeviceEntry* FindDeviceEntry(int handle) {
  if (handle < 0) {
    return nullptr;
  }
  for (DeviceEntry& entry : DeviceTable) {
    if (entry.handle == handle) {
      return &entry;
    }
  }
  return nullptr;
}

DeviceInformation Failure(std::uint16_t errorCode) { return {true, 0, errorCode}; }

}  // namespace

void EnterDeviceHandle(int handle, std::uint16_t word) {
  if (handle < 0) {
    return;
  }
  DeviceEntry* entry = FindDeviceEntry(handle);
  // Runs only for a new handle; one already in the table keeps its slot and gets the new word.
  for (std::size_t i = 0; entry == nullptr && i < DeviceTable.size(); ++i) {
    if (DeviceTable[i].handle < 0) {
      entry = &DeviceTable[i];
    }
  }
  if (entry != nullptr) {
    *entry = {handle, word};
  }
}

DeviceInformation GetDeviceInformation(int handle) {
  const DeviceEntry* entry = FindDeviceEntry(handle);
  if (entry == nullptr) {
    return Failure(InvalidHandleError);
  }
  return {false, entry->word, 0};
}

DeviceInformation SetDeviceInformation(int handle, std::uint16_t word) {
  DeviceEntry* entry = FindDeviceEntry(handle);
  if (entry == nullptr) {
    return Failure(InvalidHandleError);
  }
  if ((word & 0xFF00U) != 0) {
    return Failure(InvalidDataError);
  }
  // With 0x20C0 held and 0x0060 given, 0x2080 is kept and the result is 0x20E0.
  const auto kept = static_cast<std::uint16_t>(entry->word & (0xFF00U | CharacterDeviceBit));
  const auto changeable = static_cast<std::uint16_t>(word & (0x00FFU ^ CharacterDeviceBit));
  entry->word = static_cast<std::uint16_t>(kept | changeable);
  return {false, entry->word, 0};
}

}  // namespace kluven::printer
