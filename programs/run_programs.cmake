# Runs each program of PROGRAMS (a list of paths) in turn with the terminal
# as its console and shows its exit status. kluven_suite's standard error
# (its warnings) is shown after its report: relayed as it comes, the two
# streams would mix in the middle of the table.
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name "${program}" NAME)
  message(STATUS "${name}:")
  if(name STREQUAL "kluven_suite")
    execute_process(COMMAND "${program}" RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(errors)
      message(STATUS "${name} on standard error:\n${errors}")
    endif()
  else()
    execute_process(COMMAND "${program}" RESULT_VARIABLE status)
  endif()
  message(STATUS "${name} exit status ${status}\n")
endforeach()
