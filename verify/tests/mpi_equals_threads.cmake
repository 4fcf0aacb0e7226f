# Runs one small unit set threaded and with `mpirun -np 3`, each into a ledger
# of its own, and compares the reports of the two ledgers (without times).
# As root, mpirun needs --allow-run-as-root; --oversubscribe lets three ranks
# start on a machine with fewer free slots.
set(units "ln:+:0:0-3,exp:-:-2:5-6,arctan:+:4:0-1,sin:+:1:7,cos:+:0:2-3,sin:+:20:0")
set(common --units ${units} --slice-bits 10 --without-times)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${VERIFY}" ${common} --threads 2 --ledger "${WORK}/threads.ledger"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "threaded run: status ${status}")
endif()
set(mpi_flags -np 3 --oversubscribe)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  list(APPEND mpi_flags --allow-run-as-root)
endif()
execute_process(COMMAND "${MPIEXEC}" ${mpi_flags} "${VERIFY}" ${common} --ledger "${WORK}/mpi.ledger"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mpirun -np 3: status ${status}: ${errors}")
endif()
foreach(run threads mpi)
  execute_process(COMMAND "${VERIFY}" --report --ledger "${WORK}/${run}.ledger" --without-times --json -
                  RESULT_VARIABLE status OUTPUT_VARIABLE report_${run})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "report of the ${run} ledger: status ${status}")
  endif()
endforeach()
if(NOT report_threads STREQUAL report_mpi)
  message(FATAL_ERROR "the reports differ:\n--- threads\n${report_threads}\n--- mpi\n${report_mpi}")
endif()
string(FIND "${report_mpi}" "\"checked\": 1024" found)
if(found LESS 0)
  message(FATAL_ERROR "the MPI report has no unit:\n${report_mpi}")
endif()
message(STATUS "threaded and 3-rank MPI reports are the same")
