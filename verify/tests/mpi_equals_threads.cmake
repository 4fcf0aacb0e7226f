# Runs one small unit set threaded, with `mpirun -np 3` and with `mpirun -np 2`
# and three threads in the worker rank, each into a ledger of its own, and
# compares the reports of the ledgers (without times).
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
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(root_flags "")
if(uid STREQUAL "0")
  set(root_flags --allow-run-as-root)
endif()
# Three ranks of one thread, and two ranks whose worker runs three threads.
set(runs mpi hybrid)
set(mpi_args -np 3)
set(hybrid_args -np 2)
set(hybrid_threads --threads 3)
foreach(run IN LISTS runs)
  execute_process(COMMAND "${MPIEXEC}" ${${run}_args} --oversubscribe ${root_flags} "${VERIFY}" ${common}
                          ${${run}_threads} --ledger "${WORK}/${run}.ledger"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mpirun ${${run}_args} ${${run}_threads}: status ${status}: ${errors}")
  endif()
endforeach()
foreach(run threads mpi hybrid)
  execute_process(COMMAND "${VERIFY}" --report --ledger "${WORK}/${run}.ledger" --without-times --json -
                  RESULT_VARIABLE status OUTPUT_VARIABLE report_${run})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "report of the ${run} ledger: status ${status}")
  endif()
endforeach()
foreach(run mpi hybrid)
  if(NOT report_threads STREQUAL report_${run})
    message(FATAL_ERROR "the reports differ:\n--- threads\n${report_threads}\n--- ${run}\n${report_${run}}")
  endif()
endforeach()
string(FIND "${report_mpi}" "\"checked\": 1024" found)
if(found LESS 0)
  message(FATAL_ERROR "the MPI report has no unit:\n${report_mpi}")
endif()
message(STATUS "threaded, 3-rank MPI and 2-rank MPI with 3 threads give the same reports")
