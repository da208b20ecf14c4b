include(${CMAKE_CURRENT_LIST_DIR}/NorvaTestFonts.cmake)
# A configure while tests run leaves the faces and cache they read as they are.
add_test(NAME cmake.test_fonts COMMAND ${CMAKE_COMMAND} -DWORK=${CMAKE_BINARY_DIR}/test-fonts-test
         -P ${CMAKE_CURRENT_LIST_DIR}/NorvaTestFontsTest.cmake)
set_tests_properties(cmake.test_fonts PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")

# norva_test_environment(TESTS <test>... | DISCOVERED <test list variable> [ENV <VAR=value>...])
# The environment of tests: the variables given, the test faces (FONTCONFIG_FILE), and in a
# sanitized build the runtime's options make sanitize gives (NORVA_SANITIZE_ENVIRONMENT) ahead
# of the developer's own, so a test run alone (ctest -R) runs with them too. Every test takes
# its environment from here (scripts/check-test-properties holds each to it). The faces reach
# every program the suite runs, a benchmark's or tool's own main and whatever a test starts
# too: each reads the test faces and their cache, made with the build, and none reads or
# rewrites this PC's font caches (as root it would take the system's cache lock, and another
# program's start waits on it). DISCOVERED: the tests gtest_discover_tests lists in the
# variable as CTest starts (its PROPERTIES split a list of variables into properties of their
# own): a file CTest reads after the list gives them theirs.
function(norva_test_environment)
  cmake_parse_arguments(ARG "" "DISCOVERED" "TESTS;ENV" ${ARGN})
  set(environment ${ARG_ENV})
  if(NORVA_TEST_FONTCONFIG)
    list(APPEND environment "FONTCONFIG_FILE=${NORVA_TEST_FONTCONFIG}")
  endif()
  if(ARG_TESTS)
    set_tests_properties(${ARG_TESTS} PROPERTIES ENVIRONMENT "${environment}"
                         ENVIRONMENT_MODIFICATION "${NORVA_SANITIZE_ENVIRONMENT}")
  endif()
  if(ARG_DISCOVERED)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_DISCOVERED}_environment.cmake)
    file(WRITE ${file} "if(${ARG_DISCOVERED})\n"
                       "  set_tests_properties(\${${ARG_DISCOVERED}} PROPERTIES ENVIRONMENT [==[${environment}]==]\n"
                       "                       ENVIRONMENT_MODIFICATION [==[${NORVA_SANITIZE_ENVIRONMENT}]==])\n"
                       "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  endif()
endfunction()
norva_test_environment(TESTS cmake.test_fonts)
# A sanitized build's tests get the runtime's options ahead of a developer's own: his here are
# the test's ENVIRONMENT, which CTest sets before it makes the changes of every test.
if(NORVA_SANITIZE)
  set(mine "ASAN_OPTIONS=detect_leaks=0" "LSAN_OPTIONS=" "UBSAN_OPTIONS=halt_on_error=1")
  string(REPLACE ";" "|" ours_argument "${NORVA_SANITIZE_ENVIRONMENT}")
  string(REPLACE ";" "|" mine_argument "${mine}")
  add_test(NAME cmake.sanitize_options COMMAND ${CMAKE_COMMAND} -DOURS=${ours_argument} -DMINE=${mine_argument}
           -P ${CMAKE_CURRENT_LIST_DIR}/NorvaSanitizeOptionsTest.cmake)
  norva_test_environment(TESTS cmake.sanitize_options ENV ${mine})
endif()

# norva_add_test(<area> <target> SOURCES ... LIBS ...)
# Builds one GoogleTest executable with the shared test main and registers its cases with
# CTest under "<area>.<Suite>.<Case>", so `ctest -R platform.table` picks an area.
# The test main is linked at the end of configuring (norva_finish_layers): a QApplication for
# programs that link widgets, a QCoreApplication for the rest.
function(norva_add_test area target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY NORVA_TEST_TARGETS ${target})
  set_target_properties(${target} PROPERTIES NORVA_TEST_AREA ${area})
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:${NORVA_TEST_OPTIMIZATION}>)
  # Listing a program's tests runs it: on a busy machine just after a cold build that may
  # take longer than CMake's 5 seconds, and a listing that times out fails the whole run.
  # NO_PRETTY_VALUES: a case of a parameterized test is named as GoogleTest names it (the name
  # its INSTANTIATE_TEST_SUITE_P gives it), never with its parameter's printed value, which
  # this CMake appends to a named case whole, bytes of memory and all, so its name would
  # change with every build.
  gtest_discover_tests(${target}
    TEST_PREFIX "${area}."
    TEST_LIST norva_${target}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)
  norva_test_environment(DISCOVERED norva_${target}_tests ENV "QT_QPA_PLATFORM=offscreen")
endfunction()

# norva_add_bench(<target> SOURCES ... LIBS ...)
# Builds one benchmark program. `make bench` runs it at its full size (the programs listed in
# <build>/benchmarks.txt); CTest runs it once at its small size as "bench.<target>"
# (platform/testing/benchsize.h), so it keeps building and working as the layers under it change.
function(norva_add_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  add_test(NAME bench.${target} COMMAND ${target})
  set_tests_properties(bench.${target} PROPERTIES LABELS bench TIMEOUT 300)
  norva_test_environment(TESTS bench.${target} ENV "NORVA_BENCH_SMALL=1" "QT_QPA_PLATFORM=offscreen")
  set_property(GLOBAL APPEND PROPERTY NORVA_BENCH_TARGETS ${target})
endfunction()

# The benchmark programs, one a line, for make bench; called when every one is declared.
function(norva_list_benches)
  get_property(benches GLOBAL PROPERTY NORVA_BENCH_TARGETS)
  list(JOIN benches "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/benchmarks.txt "${lines}\n")
endfunction()

# norva_test_screen(<target>)
# The test program's windows open on one offscreen screen of 1280 x 800 (the smallest the
# program is made for; its available area the same) instead of the platform's default.
function(norva_test_screen target)
  set(config ${CMAKE_BINARY_DIR}/test-screens/1280x800.json)
  file(WRITE ${config} "{ \"screens\": [ { \"name\": \"1280x800\", \"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 800, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1.0 } ] }\n")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/testing/testscreen.cpp)
  target_compile_definitions(${target} PRIVATE NORVA_TEST_SCREEN_CONFIG="${config}")
endfunction()

# norva_desktop_tests(<target> <gtest filter>...)
# Registers the cases of <target> that match a filter ("Suite.Case", "*" for any run of
# letters) a second time, as "desktop.<area>.<Suite>.<Case>" (label "desktop"): run on an X
# server of their own with openbox, real keys and clicks and real message boxes
# (platform/testing/desktop). The list of them is cmake/NorvaDesktopTests.cmake.
function(norva_desktop_tests target)
  norva_desktop_tests_on(openbox "desktop" "" ${target} ${ARGN})
endfunction()

# norva_laptop_desktop_tests(<target> <gtest filter>...)
# The same with openbox on a screen of 1280 x 800, the smallest the program is made for, as a
# laptop has it: "desktop.laptop.<area>.<Suite>.<Case>" (label "desktop"). For the tests that
# maximize the main window as a user does and open screens in it: what they see is the room
# the window manager's frame leaves on that screen.
function(norva_laptop_desktop_tests target)
  norva_desktop_tests_on(openbox "desktop.laptop" "1280x800" ${target} ${ARGN})
endfunction()

# norva_bare_desktop_tests(<target> <gtest filter>...)
# The same on a bare X server with no window manager, as a kiosk PC runs: nobody but the
# program moves the focus. Registered as "desktop.bare.<area>.<Suite>.<Case>" (label
# "desktop"; `ctest -R desktop.bare` picks them).
function(norva_bare_desktop_tests target)
  norva_desktop_tests_on(none "desktop.bare" "" ${target} ${ARGN})
endfunction()

# `screen` the X server's screen ("1280x800"; empty: the harness's own, 1920 x 1200).
# A desktop test sets no time limit of its own, which would override `ctest --timeout`: the
# harness ends a test that stops moving within minutes, from the first X call of its desktop's
# set-up on (platform/testing/desktop/desktopmotion.h), and a busy machine may make a long
# one slow.
function(norva_desktop_tests_on windowManager prefix screen target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "norva_desktop_tests: no test program ${target}")
  endif()
  get_target_property(area ${target} NORVA_TEST_AREA)
  list(JOIN ARGN ":" filter)
  string(MAKE_C_IDENTIFIER "norva_${prefix}_${target}_tests" list)
  gtest_discover_tests(${target}
    TEST_PREFIX "${prefix}.${area}."
    TEST_FILTER "${filter}"
    TEST_LIST ${list}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES LABELS desktop)
  norva_test_environment(DISCOVERED ${list} ENV "NORVA_TEST_DESKTOP=${windowManager}" "NORVA_TEST_SCREEN=${screen}")
endfunction()
