#include "real48/run_error.hpp"

#include <cstdio>
#include <cstdlib>

#include "real48/real48.hpp"

// First byte of the executable image, defined by the linker (GNU ld, gold and
// lld all provide it); for a position-independent executable it is the load
// base, so offsets from it are the same in every run.
extern "C" const char __executable_start[];  // NOLINT(bugprone-reserved-identifier)

namespace kluven {

RunErrorHookFn RunErrorHook = nullptr;

std::string FormatRunErrorMessage(RunError error, std::uintptr_t offset) {
  char text[40];
  const auto segment = static_cast<unsigned>((offset >> 16) & 0xFFFFU);
  const auto within = static_cast<unsigned>(offset & 0xFFFFU);
  std::snprintf(text, sizeof text, "Runtime error %u at %04X:%04X", static_cast<unsigned>(error), segment, within);
  return text;
}

std::uintptr_t OffsetFromLoadBase(const void* address) {
  return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(__executable_start);
}

void ReportRunError(RunError error, const void* faultAddress) {
  if (RunErrorHook != nullptr) {
    RunErrorHook();
  }
  const std::string message = FormatRunErrorMessage(error, OffsetFromLoadBase(faultAddress)) + "\n";
  std::fputs(message.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(static_cast<int>(error));
}

namespace real48_detail {

#if defined(__GNUC__)
#define KLUVEN_RETURN_ADDRESS() __builtin_return_address(0)
#else
#define KLUVEN_RETURN_ADDRESS() nullptr  // no portable form: the report shows 0000:0000
#endif

// Out of line and never inlined, so that the return address is the place of
// the faulting operation in its caller.
void FailDivisionByZero() { ReportRunError(RunError::kDivisionByZero, KLUVEN_RETURN_ADDRESS()); }
void FailOverflow() { ReportRunError(RunError::kFloatingPointOverflow, KLUVEN_RETURN_ADDRESS()); }
void FailInvalidOperation() { ReportRunError(RunError::kInvalidFloatingPointOperation, KLUVEN_RETURN_ADDRESS()); }

}  // namespace real48_detail

}  // namespace kluven
