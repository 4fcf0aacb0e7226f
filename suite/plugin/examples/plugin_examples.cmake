# The example plugins: MODULE libraries, as a plugin author builds them.
function(kluven_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${name} PRIVATE kluven::arithmetic_plugin)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic)
  if(KLUVEN_WARNINGS_AS_ERRORS)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
endfunction()

kluven_plugin(c_library_double_plugin "${CMAKE_CURRENT_LIST_DIR}/c_library_double.c")
target_link_libraries(c_library_double_plugin PRIVATE m)
kluven_plugin(binary32_plugin "${CMAKE_CURRENT_LIST_DIR}/binary32.c")
target_link_libraries(binary32_plugin PRIVATE m)
target_compile_features(binary32_plugin PRIVATE c_std_11)
# The 48-bit real goes into a shared library: its sources again, as position
# independent code, so that the programs' own copy stays as it is.
get_target_property(real48_sources kluven_real48 SOURCES)
get_target_property(real48_dir kluven_real48 SOURCE_DIR)
list(TRANSFORM real48_sources PREPEND "${real48_dir}/")
add_library(kluven_real48_pic STATIC ${real48_sources})
set_target_properties(kluven_real48_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(kluven_real48_pic PUBLIC "${PROJECT_SOURCE_DIR}/platform")
target_link_libraries(kluven_real48_pic PUBLIC kluven::double_evaluation)
target_compile_options(kluven_real48_pic PRIVATE -ffp-contract=off)
set_target_properties(kluven_real48_pic PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# A fault's place is counted from the start of the image it is in: in a
# shared library, the library's own ELF header, which the linker names
# __ehdr_start (an executable's start is not for a library to see).
target_compile_definitions(kluven_real48_pic PRIVATE __executable_start=__ehdr_start)
kluven_plugin(real48_plugin "${CMAKE_CURRENT_LIST_DIR}/real48_plugin.cpp")
target_link_libraries(real48_plugin PRIVATE kluven_real48_pic)
