// The DOS standard output handle, as the programs see it.
//
// Text mode: every line end ('\n') goes out as carriage return plus line feed.
// One call of `WriteStandardOutput` is one write statement. When standard
// output is a device (a terminal) each statement is passed on before the call
// returns, also without a line end, so progress text is on the screen at
// once; when it is a file or a pipe the text is buffered and written when the
// buffer fills and at `CloseStandardOutput`.
//
// A failed write is not silent: the first failure writes one line on standard
// error naming the program and the cause, every later write is skipped, and
// `CloseStandardOutput` turns the exit status into 1. SIGPIPE is ignored so
// that a closed pipe shows up as a failed write (EPIPE) instead of killing the
// process without a word.
//
// A user break noted by console/user_break ends the program at the next write
// statement or at the close, with status 255 and no report.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace kluven::console {

// Opens standard output on descriptor 1. `programName` is used in the
// failed-write message and must outlive the program (a string literal).
void OpenStandardOutput(const char* programName);

// A piece of a write statement: some blanks, then a text. A right-aligned
// number in a wide field is its blanks as a count, not as characters.
struct TextPiece {
  TextPiece(std::string_view characters) : text(characters) {}
  TextPiece(const char* characters) : text(characters) {}
  TextPiece(std::size_t leadingBlanks, std::string_view characters) : blanks(leadingBlanks), text(characters) {}

  std::size_t blanks = 0;
  std::string_view text;
};

// One write statement.
void WriteStandardOutput(std::string_view text);
// One write statement of several pieces, passed on once after the last.
void WriteStandardOutput(std::initializer_list<TextPiece> pieces);

// Passes buffered text on to the descriptor.
void FlushStandardOutput();

// Flushes and closes standard output. Returns `status`, or 1 when any write
// failed (now or earlier).
int CloseStandardOutput(int status);

bool StandardOutputIsDevice();
bool StandardOutputFailed();

// The same contract on another descriptor, for console layers that write to
// the terminal itself: text-mode line ends, flushed at every statement when
// the descriptor is a device, one-line report and status 1 on failure. The
// currently selected descriptor is the one the functions above act on.
// `destination` names it in the failed-write report (a string literal).
void RedirectStandardOutput(int descriptor, const char* destination);

}  // namespace kluven::console
