# A job whose worker rank runs another build: refused before any unit, with
# one line from rank 0 naming both builds, status 2 (rank 0 would otherwise
# record the other build's results under its own).
set(mpi_flags --oversubscribe)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  list(APPEND mpi_flags --allow-run-as-root)
endif()
set(arguments --units ln:+:0:0 --slice-bits 8)
execute_process(COMMAND "${MPIEXEC}" ${mpi_flags} -np 2 "${VERIFY}" ${arguments} : -np 1 "${OTHER}" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "status ${status}, not 2:\n${out}\n${errors}")
endif()
if(NOT errors MATCHES "kluven_verify: rank 2 runs another build \\([^\n]*another compiler[^\n]*other flags\\) than rank 0")
  message(FATAL_ERROR "no line naming rank 2's build:\n${errors}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a report although refused:\n${out}")
endif()
message(STATUS "a rank of another build is refused")
