# Finds what the tests (GoogleTest, MPFR) and the benchmarks (Google Benchmark,
# MPFR) need and turns KLUVEN_BUILD_TESTS and KLUVEN_BUILD_BENCHMARKS into ON
# or OFF: ON stops at configure when a package is missing, AUTO leaves the
# suite out with one message naming the packages.
if(NOT BUILD_TESTING)
  set(KLUVEN_BUILD_TESTS OFF)
endif()

# Where the missing packages come from: the host's Debian packages, or the
# target's, unpacked by tools/ci/cross-sysroot for a cross build.
if(DEFINED KLUVEN_TARGET_PACKAGES_HINT)
  set(kluven_install_hint "${KLUVEN_TARGET_PACKAGES_HINT}")
else()
  set(kluven_install_hint "install them (apt-get install <package>), or run tools/ci/run-tests, which does")
endif()

function(kluven_find_test_packages)
  if(KLUVEN_GTEST_SOURCE_DIR)
    # GoogleTest built here with this project's compiler and standard library,
    # for a build whose C++ library differs from the one the installed
    # GoogleTest was built with (libc++).
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory("${KLUVEN_GTEST_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    if(NOT TARGET GTest::gtest_main)  # newer GoogleTest defines the alias itself
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
    set(GTest_FOUND TRUE)
  else()
    find_package(GTest QUIET)
  endif()
  find_package(MPFR QUIET)
  find_package(benchmark QUIET)

  set(missing_for_tests "")
  set(missing_for_benchmarks "")
  if(NOT GTest_FOUND AND NOT GTEST_FOUND)
    list(APPEND missing_for_tests "GoogleTest (libgtest-dev)")
  endif()
  if(NOT MPFR_FOUND)
    list(APPEND missing_for_tests "MPFR (libmpfr-dev, libgmp-dev)")
    list(APPEND missing_for_benchmarks "MPFR (libmpfr-dev, libgmp-dev)")
  endif()
  if(NOT benchmark_FOUND)
    list(APPEND missing_for_benchmarks "Google Benchmark (libbenchmark-dev)")
  endif()

  set(skipped "")
  foreach(suite IN ITEMS TESTS BENCHMARKS)
    string(TOLOWER "${suite}" name)
    set(missing ${missing_for_${name}})
    if(KLUVEN_BUILD_${suite} STREQUAL "AUTO")
      if(missing)
        list(APPEND skipped "${name} (${missing})")
        set(KLUVEN_BUILD_${suite} OFF PARENT_SCOPE)
      else()
        set(KLUVEN_BUILD_${suite} ON PARENT_SCOPE)
      endif()
    elseif(KLUVEN_BUILD_${suite} AND missing)
      list(JOIN missing ", " missing_text)
      message(FATAL_ERROR "KLUVEN_BUILD_${suite} is ON but ${missing_text} not found: ${kluven_install_hint}; "
                          "or configure with -DKLUVEN_BUILD_${suite}=OFF")
    endif()
  endforeach()
  if(skipped)
    list(JOIN skipped "; " skipped_text)
    message(STATUS "Skipped, packages not found: ${skipped_text}. The programs build without them; "
                   "${kluven_install_hint}, or configure with -DBUILD_TESTING=OFF to leave the tests out")
  endif()
endfunction()

if(KLUVEN_BUILD_TESTS OR KLUVEN_BUILD_BENCHMARKS OR KLUVEN_BUILD_TESTS STREQUAL "AUTO"
   OR KLUVEN_BUILD_BENCHMARKS STREQUAL "AUTO")
  kluven_find_test_packages()
endif()
if(KLUVEN_BUILD_TESTS)
  include(GoogleTest)
endif()
