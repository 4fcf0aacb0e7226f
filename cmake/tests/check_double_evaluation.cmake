# Configures cmake/tests/double_evaluation afresh with this compiler, once
# with its default arithmetic and once with the x87's (-mfpmath=387, which
# evaluates double in the 80-bit format on x86-64): the first configures,
# the second stops and names what to do (where the compiler can select the
# x87 at all).
#   cmake -DCOMPILER=... -DGENERATOR=... -DWORK_DIR=... -P check_double_evaluation.cmake
foreach(flags IN ITEMS "" "-mfpmath=387")
  file(REMOVE_RECURSE "${WORK_DIR}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/double_evaluation" -B "${WORK_DIR}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_CXX_FLAGS=${flags}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(flags STREQUAL "" AND NOT status EQUAL 0)
    message(FATAL_ERROR "the default arithmetic was refused:\n${output}${errors}")
  endif()
  if(NOT flags STREQUAL "" AND NOT status EQUAL 0 AND errors MATCHES "'387' unit is not supported")
    # Clang cannot evaluate double on the x87 on x86-64 at all: there is
    # nothing for the configure step to refuse.
    continue()
  endif()
  if(NOT flags STREQUAL "" AND (status EQUAL 0 OR NOT errors MATCHES "FLT_EVAL_METHOD is not 0.*-mfpmath=sse"))
    message(FATAL_ERROR "with ${flags}, no configure error naming what to do:\n${output}${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
