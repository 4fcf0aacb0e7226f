# Runs the six programs (in PROGRAM_DIR, through EMULATOR when that is given,
# a list with "|" between its words) in a session of their own with no
# terminal, so that kluven_hr writes on standard output too, and compares
# each one's whole output and exit status with what every host must print.
# The outputs are left in the working folder. Only the measured times vary; they are replaced by <time> before the
# comparison.
# Carriage returns are written <CR>: CMake reads text files without them.
set(nl "<CR>\n")

# The bytes of a file as text, each carriage return as <CR>.
function(read_with_carriage_returns file variable)
  file(READ "${file}" hex HEX)
  set(text "")
  string(LENGTH "${hex}" length)
  if(length GREATER 0)
    math(EXPR last "${length} - 2")
    foreach(at RANGE 0 ${last} 2)
      string(SUBSTRING "${hex}" ${at} 2 byte)
      if(byte STREQUAL "0d")
        string(APPEND text "<CR>")
      else()
        math(EXPR code "0x${byte}")
        string(ASCII ${code} character)
        string(APPEND text "${character}")
      endif()
    endforeach()
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
set(opening_hr "KLUVEN BENCHMARK${nl}uses high resolution timing. Takes the tan of the arctan${nl}of the exponent of the natural log of the square root of the square.${nl}${nl}")
set(report_hrt "${nl}start...stop${nl}${nl}Elapsed time for 2500 iterations was <time> seconds,${nl}and the resolution for 'A' was   0.99999998372${nl}")

set(expected_kluven_hr "${opening_hr}start...stop${nl}${nl}Total time for the 2500 iteration run is <time> seconds.${nl}and resolution of 'A' =  0.99999998372${nl}")
set(expected_kluven_math "KLUVEN (MATH) BENCHMARK start...stop!   Elapsed time was <time> seconds.${nl}")
set(expected_kluven_hrt "${nl}KLUVEN BENCHMARK, (with high resolution timers).${nl}${report_hrt}")
set(expected_kluven_hrv "${nl}KLUVEN BENCHMARK, (vexa with high resolution timers).${nl}${report_hrt}")
set(expected_kluven_tick "start${nl}stop${nl}elapsed time is <time> seconds${nl}A =2499.99996060000${nl}")
set(expected_kluven_plain "${nl}a = 1.00000000000047${nl}")
set(status_kluven_plain 22)

string(REPLACE "|" ";" emulator "${EMULATOR}")
set(failures 0)
foreach(program IN ITEMS kluven_hr kluven_math kluven_hrt kluven_hrv kluven_tick kluven_plain)
  execute_process(COMMAND setsid ${emulator} "${PROGRAM_DIR}/${program}"
                  INPUT_FILE /dev/null
                  OUTPUT_FILE "${program}.out"
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  read_with_carriage_returns("${program}.out" output)
  # A time is right aligned in a field of 10: the blanks before it go too.
  string(REGEX REPLACE " *[0-9]+\\.[0-9]+ seconds" " <time> seconds" output "${output}")
  if(NOT DEFINED status_${program})
    set(status_${program} 0)
  endif()
  if(output STREQUAL expected_${program} AND status STREQUAL status_${program} AND errors STREQUAL "")
    message(STATUS "${program}: as expected")
  else()
    math(EXPR failures "${failures} + 1")
    message("${program}: exit status ${status} (expected ${status_${program}}), standard error '${errors}'\n"
            "printed:\n${output}\nexpected:\n${expected_${program}}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} of the 6 programs did not print their canonical results")
endif()
