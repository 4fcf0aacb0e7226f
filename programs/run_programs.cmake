# Runs each program of PROGRAMS (a list of paths) in turn with the terminal
# as its console and shows its exit status.
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name "${program}" NAME)
  message(STATUS "${name}:")
  execute_process(COMMAND "${program}" RESULT_VARIABLE status)
  message(STATUS "${name} exit status ${status}\n")
endforeach()
