// Writes a whole buffer to a descriptor, however many writes it takes.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace kluven::posix {

// False with errno set: a write that fails (one interrupted by a signal is
// tried again), or one that writes nothing (errno EIO), which would
// otherwise loop for ever.
bool WriteAll(int descriptor, const void* data, std::size_t size);

// The same over another write function (the tests' stand-in for write(2)).
using WriteFunction = ssize_t (*)(int descriptor, const void* data, std::size_t size);
bool WriteAllWith(WriteFunction write, int descriptor, const void* data, std::size_t size);

}  // namespace kluven::posix
