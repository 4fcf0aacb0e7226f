# The header as `cmake --install` leaves it: a plugin project finds it with
# find_package and pkg-config, and kluven_suite runs what it builds.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DEXAMPLE=... -DSUITE=... -DCC=... -P installed_plugin.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
if(NOT EXISTS "${prefix}/include/kluven/arithmetic_plugin.h")
  message(FATAL_ERROR "no include/kluven/arithmetic_plugin.h installed")
endif()

run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/installed" -B "${WORK_DIR}/cmake-build"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DEXAMPLE_SOURCE=${EXAMPLE}" "-DCMAKE_C_COMPILER=${CC}")
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/cmake-build")

file(GLOB_RECURSE pc_files "${prefix}/*/kluven-arithmetic-plugin.pc")
get_filename_component(pc_dir "${pc_files}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
run(pkg-config --cflags kluven-arithmetic-plugin)
string(STRIP "${out}" cflags)
separate_arguments(cflags UNIX_COMMAND "${cflags}")
run("${CC}" -shared -fPIC ${cflags} "${EXAMPLE}" -o "${WORK_DIR}/pkg-config-binary32.so" -lm)

foreach(plugin "${WORK_DIR}/cmake-build/binary32.so" "${WORK_DIR}/pkg-config-binary32.so")
  run("${SUITE}" --arith "plugin:${plugin}" --iterations 10 --passes 1 --warmup 0 --min-time 0 --quiet --format csv)
  if(NOT out MATCHES "\n2,kluven_suite,[^,]*,binary32,24,")
    message(FATAL_ERROR "no binary32 row from ${plugin}:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
