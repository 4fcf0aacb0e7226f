/*
 * Checks Quoted against a table of inputs and the exact text each must give, from plain words to
 * control bytes and malformed UTF-8.
 */
#include "suite/base/quoted.hpp"

#include <gtest/gtest.h>

namespace {

using kluven::suite::Quoted;

TEST(Quoted, KeepsAMessageOnOneLineAndInertOnATerminal) {
  // The row that starts with a null byte needs its length of 3, or the string would end up empty.
  // The literal is split after \x9b because a hex escape would otherwise take in the 2 that
  // follows.
  const struct {
    const char* why;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"plain text as it is", "mpfr:64", "'mpfr:64'"},
      {"empty", "", "''"},
      {"a quote or backslash inside is marked", "it's a\\b", "'it\\'s a\\\\b'"},
      {"line breaks and tabs by name", "a\nb\r\tc", "'a\\nb\\r\\tc'"},
      {"an escape sequence is shown, not run", "\033[2J", "'\\x1b[2J'"},
      {"other C0 controls and DEL", std::string("\0\a\x7f", 3), "'\\x00\\x07\\x7f'"},
      {"UTF-8 letters as they are", "r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88", "'r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88'"},
      {"C1 controls, encoded or bare", "\xc2\x9b" "2J \x9b", "'\\xc2\\x9b2J \\x9b'"},
      {"bytes that are not UTF-8", "\xff \xc0\xaf \xe2\x82 \xed\xa0\x80", "'\\xff \\xc0\\xaf \\xe2\\x82 \\xed\\xa0\\x80'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted) << c.why;
  }
}

}  // namespace
