// The C run time of the double-precision program: start-up, the formatted
// print on standard output, and exit.
//
// `StartRunTime` opens standard output (text mode, see console/standard_output)
// and sets up the floating-point unit: round to nearest, 64-bit significand,
// underflow and precision loss masked, invalid operation, division by zero
// and overflow trapped. A trapped exception writes
// "Floating point error: <cause>." on standard error, with the cause
// "Domain", "Divide by 0" or "Overflow", and ends the process with status 1.
#pragma once

namespace kluven::crt {

void StartRunTime(const char* programName);

// Formatted print of the C library, on standard output. Returns the number of
// characters produced, each line end counted once although it goes out as
// CR LF. The text of one print is at most 511 characters.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Flushes and closes standard output and returns the process's exit status:
// the low 8 bits of `status`, or 1 when standard output could not be written.
int ExitRunTime(int status);

// The x87 control word the run time loads. Invalid operation, division by
// zero and overflow are unmasked (bits 0, 2, 3 clear); the denormal-operand
// exception is masked, so a denormal operand is used as it is, without a
// message (bit 1); underflow and precision loss are masked (bits 4, 5);
// precision control 64 bits (bits 8-9); rounding to nearest (bits 10-11).
constexpr unsigned short kControlWord = 0x1332;

// The control word in force now (x86 only; 0 elsewhere).
unsigned short ReadControlWord();

}  // namespace kluven::crt
