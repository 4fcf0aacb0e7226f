/*
 * Hands the unwritten rest of the buffer to a write function until none is left; WriteAll runs
 * this over write(2).
 */
#include "posix/write_all.hpp"

#include <unistd.h>

#include <cerrno>

namespace kluven::posix {

bool WriteAllWith(WriteFunction write, int descriptor, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t written = 0;
  // With size 0 this succeeds without a call to write.
  while (written < size) {
    const ssize_t n = write(descriptor, bytes + written, size - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      if (n == 0) {
        errno = EIO;
      }
      return false;
    }
    // After 3 of 10 bytes, the next call gets bytes + 3 and size 7.
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int descriptor, const void* data, std::size_t size) {
  return WriteAllWith(&::write, descriptor, data, size);
}

}  // namespace kluven::posix
