/*
 * Turns arbitrary bytes into a single-quoted string that keeps printable text, UTF-8 included, and
 * spells out the rest as escapes. Quoted walks the input once. It asks MultiByteLength about bytes
 * from 0x80 up, copies a sequence whole when that finds one, and otherwise has AppendHex write the
 * byte.
 */
#include "suite/base/quoted.hpp"

#include <cstddef>

namespace kluven::suite {
namespace {

void AppendHex(unsigned char byte, std::string& out) {
  const char* digits = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence of two or more bytes at
// `at`, or 0.
std::size_t MultiByteLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only start overlong forms, so
  // none of them counts as a lead.
  const std::size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                           : lead >= 0xf0 && lead <= 0xf4                                   ? 4
                                                                                            : 0;
  // Checked before any later byte is read, so a sequence cut off by the end of the text gives 0.
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) {
      return 0;
    }
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  const unsigned char second = byte(at + 1);
  if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f) || (lead == 0xf0 && second < 0x90) ||
      (lead == 0xf4 && second > 0x8f)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      const std::size_t length = MultiByteLength(text, at);
      // U+0080 to U+009F are control characters too (0x9b starts an escape
      // sequence on some terminals).
      const bool control = length == 2 && byte == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f;
      // Only one byte is consumed here, and the next is judged afresh: 0xc2 0x9b comes out as
      // \xc2\x9b, its second byte being no lead.
      if (length == 0 || control) {
        AppendHex(byte, out);
        ++at;
      } else {
        out.append(text.substr(at, length));
        at += length;
      }
      continue;
    }
    switch (byte) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\'':
      case '\\':
        out += '\\';
        out += static_cast<char>(byte);
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          AppendHex(byte, out);
        } else {
          out += static_cast<char>(byte);
        }
    }
    ++at;
  }
  return out + "'";
}

}  // namespace kluven::suite
