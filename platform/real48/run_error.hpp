// Run-time faults of the 48-bit arithmetic.
//
// A fault ends the program the way the old run time did: the console layer's
// hook runs first (so that buffered program output is not lost), then one line
// "Runtime error NNN at SSSS:OOOO" goes to standard error and the process ends
// with exit status NNN.
//
// The address is that of the faulting operation in the program: the 48-bit
// operations are inline, and the out-of-line call that reports the fault
// sits where the operation was written, so its return address is taken. It
// is counted from the executable's load base and split as a 32-bit address
// of the old form: SSSS is bits 16..31, OOOO bits 0..15. It does not change
// from run to run of the same executable, so it identifies the call site.
#pragma once

#include <cstdint>
#include <string>

namespace kluven {

enum class RunError : std::uint8_t {
  kDivisionByZero = 200,
  kFloatingPointOverflow = 205,
  kInvalidFloatingPointOperation = 207,
};

// Called once before the report is written; the console layer sets it to
// flush its buffered output. Null means nothing to do.
using RunErrorHookFn = void (*)();
extern RunErrorHookFn RunErrorHook;

// "Runtime error NNN at SSSS:OOOO" (no line end) for a code and an offset
// from the executable's load base.
std::string FormatRunErrorMessage(RunError error, std::uintptr_t offset);

// The offset of a code address from the executable's load base.
std::uintptr_t OffsetFromLoadBase(const void* address);

// Reports the fault at `faultAddress` (a return address) and ends the process
// with the error's number as exit status.
[[noreturn]] void ReportRunError(RunError error, const void* faultAddress);

}  // namespace kluven
