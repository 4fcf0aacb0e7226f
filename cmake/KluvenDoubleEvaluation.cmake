# kluven::double_evaluation: float and double arithmetic evaluated in their own
# precision (FLT_EVAL_METHOD 0), for the targets whose figures depend on it.
#
# The 48-bit real rounds each double result once to 40 bits, and kluven_plain
# rounds its function results to double; an x87 unit's wider intermediates
# would round them twice and change the figures. On 32-bit x86 the targets
# that link this compile their float and double arithmetic to SSE2 (long
# double stays on the x87), so a plain i686 compiler needs no flags. Any other
# target whose FLT_EVAL_METHOD is not 0 stops the configure step.
include(CheckCXXSourceCompiles)

check_cxx_source_compiles([[
#if !defined(__i386__)
#error not 32-bit x86
#endif
int main() { return 0; }
]] KLUVEN_TARGET_IS_X86_32)

set(kluven_double_evaluation_options "")
if(KLUVEN_TARGET_IS_X86_32)
  set(kluven_double_evaluation_options -msse2 -mfpmath=sse)
endif()

list(JOIN kluven_double_evaluation_options " " CMAKE_REQUIRED_FLAGS)
check_cxx_source_compiles([[
#include <cfloat>
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error FLT_EVAL_METHOD is not 0
#endif
int main() { return 0; }
]] KLUVEN_DOUBLE_EVALUATED_IN_DOUBLE)
unset(CMAKE_REQUIRED_FLAGS)

if(NOT KLUVEN_DOUBLE_EVALUATED_IN_DOUBLE)
  message(FATAL_ERROR
    "This compiler evaluates float and double arithmetic in a wider format (FLT_EVAL_METHOD is not 0), "
    "which would round the 48-bit real's results twice. Give it the flags that make it evaluate each "
    "operation in its own type (for example -mfpmath=sse on x86, or drop -mfpmath=387) in CMAKE_CXX_FLAGS "
    "or the toolchain file, and configure again in a fresh build folder.")
endif()

add_library(kluven_double_evaluation INTERFACE)
add_library(kluven::double_evaluation ALIAS kluven_double_evaluation)
target_compile_options(kluven_double_evaluation INTERFACE ${kluven_double_evaluation_options})
