// Device handles opened by the platform layers (the terminal of the
// direct-video console, the printer device).
#pragma once

namespace kluven::console {

// The first descriptor a device handle may take. Below it lie the standard
// handles; a device opened while one of them is closed must not take its
// place, or text meant for standard output would silently go to the device.
inline constexpr int FirstDeviceHandle = 5;

// Opens `path` for output, close-on-exec, at FirstDeviceHandle or above.
// Returns the descriptor, or -1 when the device cannot be opened.
int OpenDeviceHandle(const char* path);

}  // namespace kluven::console
