# norva_add_test(<area> <target> SOURCES ... LIBS ...)
# Builds one GoogleTest executable with the shared test main and registers its cases with
# CTest under "<area>.<Suite>.<Case>", so `ctest -R platform.table` picks an area.
function(norva_add_test area target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE norva_testmain ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:${NORVA_TEST_OPTIMIZATION}>)
  gtest_discover_tests(${target}
    TEST_PREFIX "${area}."
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
