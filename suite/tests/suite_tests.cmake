# One test program per stage of the suite, named suite_STAGE_test.
function(kluven_suite_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kluven::suite kluven_suite_json kluven::test_support MPFR::MPFR GTest::gtest_main)
  kluven_set_warnings(${name})
  gtest_discover_tests(${name})
endfunction()
