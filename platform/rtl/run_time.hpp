// The run time of the 48-bit programs: start-up, the console's write
// statements, and exit.
//
// `StartRunTime` opens standard output (text mode, see console/standard_output),
// installs the user-break handler (a break ends the program with status 255
// at its next write statement, at exit at the latest) and lets a run-time
// fault of the 48-bit arithmetic pass on the buffered text before its report.
#pragma once

#include "console/standard_output.hpp"

#include <concepts>
#include <cstddef>
#include <string_view>

namespace kluven::rtl {

void StartRunTime(const char* programName);

// What a write statement takes: a text, or a right-aligned text held as its
// count of blanks and its characters (a number from FormatFixed).
inline console::TextPiece Piece(std::string_view text) { return {text}; }

template <typename AlignedText>
  requires requires(const AlignedText& t) {
    { t.Blanks() } -> std::convertible_to<std::size_t>;
    { t.Characters() } -> std::convertible_to<std::string_view>;
  }
console::TextPiece Piece(const AlignedText& text) {
  return {text.Blanks(), text.Characters()};
}

// One write statement: the pieces in order, passed on to a device at the end.
template <typename... Texts>
void Write(const Texts&... texts) {
  console::WriteStandardOutput({Piece(texts)...});
}

// One write statement that ends the line.
template <typename... Texts>
void WriteLine(const Texts&... texts) {
  console::WriteStandardOutput({Piece(texts)..., Piece("\n")});
}

// Flushes and closes standard output and returns the process's exit status:
// `status`, or 1 when standard output could not be written.
int ExitRunTime(int status);

}  // namespace kluven::rtl
