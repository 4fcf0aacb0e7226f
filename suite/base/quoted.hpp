// Text from the command line or a file name, made safe to show in a message.
#pragma once

#include <string>
#include <string_view>

namespace kluven::suite {

// `text` between single quotes, on one line and inert on a terminal: a quote
// or backslash inside gets a backslash, and control characters (C0, DEL, C1)
// and bytes that are not UTF-8 are written as \n, \t, \r or \xHH.
std::string Quoted(std::string_view text);

}  // namespace kluven::suite
