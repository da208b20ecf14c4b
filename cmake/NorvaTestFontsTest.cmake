# Test of cmake/NorvaTestFonts.cmake (CTest's cmake.test_fonts): a configure while tests run
# leaves the faces and cache they read as they are, whether the faces are the same or changed.
#   cmake -DWORK=<empty folder> -P cmake/NorvaTestFontsTest.cmake
if(NOT WORK)
  message(FATAL_ERROR "WORK names the folder the test lays its fonts in")
endif()
find_program(fc_cache fc-cache)
execute_process(COMMAND dpkg-query -L fonts-dejavu-core fonts-liberation2 RESULT_VARIABLE listed OUTPUT_QUIET ERROR_QUIET)
if(NOT fc_cache OR NOT listed EQUAL 0)
  message("SKIPPED: no fc-cache, or dpkg-query cannot list the test faces")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
set(NORVA_TEST_FONTS_DIR ${WORK})

function(configure_fonts)
  include(${CMAKE_CURRENT_LIST_DIR}/NorvaTestFonts.cmake)
  set(NORVA_TEST_FONTCONFIG ${NORVA_TEST_FONTCONFIG} PARENT_SCOPE)
endfunction()

# The configuration a test program read as it started: a copy, as it holds it.
function(held_by_a_test name)
  file(COPY_FILE ${NORVA_TEST_FONTCONFIG} ${WORK}/${name}.conf)
  file(STRINGS ${NORVA_TEST_FONTCONFIG} cachedir REGEX "<cachedir>")
  string(REGEX REPLACE ".*<cachedir>(.*)</cachedir>.*" "\\1" cachedir "${cachedir}")
  # (fontconfig leaves a file of no cache's name alone)
  file(TOUCH ${cachedir}/${name}-reads-this)
  set(${name}_cachedir ${cachedir} PARENT_SCOPE)
endfunction()

# What `name` read is still there, its cache valid: nothing of it was removed or remade.
function(expect_kept name)
  if(NOT EXISTS ${${name}_cachedir}/${name}-reads-this)
    message(FATAL_ERROR "the configure removed the cache ${name} reads (${${name}_cachedir})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${WORK}/${name}.conf ${fc_cache} -v
                  OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT said MATCHES "existing cache is valid")
    message(FATAL_ERROR "the cache ${name} reads is no longer valid:\n${said}")
  endif()
endfunction()

configure_fonts()
held_by_a_test(first)
expect_kept(first)

# The same faces: nothing is laid again.
configure_fonts()
expect_kept(first)

# Other faces: laid beside and named to the tests; the first test's stay.
set(NORVA_TEST_FONT_PACKAGES fonts-dejavu-core)
configure_fonts()
held_by_a_test(second)
expect_kept(first)
expect_kept(second)
if(first_cachedir STREQUAL second_cachedir)
  message(FATAL_ERROR "other faces were laid where the first ones lie")
endif()
file(REMOVE_RECURSE ${WORK})
