# kluven_optimise_across(<target>...): link-time optimisation of these
# libraries, so that calls from one into another inline as calls within one
# translation unit do. The interval timer library reaches the simulated PC
# through accesses whose common paths are inline in its header; the calls
# behind them inline too.
#
# Only with GCC, whose linker plugin reads the libraries' intermediate code in
# any program's link (Clang's needs the program's own link to ask for it, and
# every program, test and benchmark would have to), where the toolchain
# supports it (CheckIPOSupported: compiler, archiver and linker together), in
# optimised builds, and not under the sanitizers.
include(CheckIPOSupported)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  check_ipo_supported(RESULT kluven_ipo_supported LANGUAGES CXX)
endif()

function(kluven_optimise_across)
  if(kluven_ipo_supported AND NOT KLUVEN_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_property(TARGET ${ARGN} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
endfunction()
