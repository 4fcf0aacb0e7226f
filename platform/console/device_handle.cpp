/*
 * Opens a device for output and, if the lowest free descriptor falls below FirstDeviceHandle,
 * duplicates it higher and closes the low one.
 */
#include "console/device_handle.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace kluven::console {

int OpenDeviceHandle(const char* path) {
  const int opened = ::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (opened < 0 || opened >= FirstDeviceHandle) {
    return opened;
  }
  const int moved = ::fcntl(opened, F_DUPFD_CLOEXEC, FirstDeviceHandle);
  ::close(opened);
  return moved;
}

}  // namespace kluven::console
