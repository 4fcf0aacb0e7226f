#pragma once

#include <string_view>
#include <unistd.h>

namespace kluven::crt {

// One unbuffered write on standard error; safe in a signal handler.
inline void WriteStandardError(std::string_view text) { (void)!::write(2, text.data(), text.size()); }

}  // namespace kluven::crt
