# The fonts the tests see: only the faces scripts/install-deps installs, and fontconfig's own
# aliases left out, so a test that measures text measures it as on a fresh Debian with our
# dependencies, whatever else this PC has installed. NORVA_TEST_FONTCONFIG is the file the tests'
# FONTCONFIG_FILE names; empty where the packages' file lists cannot be read (not Debian).
# NORVA_TEST_FONTS_DIR is where they are laid (the build's test-fonts; its own test names another).
if(NOT NORVA_TEST_FONTS_DIR)
  set(NORVA_TEST_FONTS_DIR ${CMAKE_BINARY_DIR}/test-fonts)
endif()
if(NOT NORVA_TEST_FONT_PACKAGES)
  set(NORVA_TEST_FONT_PACKAGES fonts-dejavu-core fonts-liberation2)
endif()
set(NORVA_TEST_FONTCONFIG "")
execute_process(COMMAND dpkg-query -L ${NORVA_TEST_FONT_PACKAGES}
                OUTPUT_VARIABLE norva_font_files RESULT_VARIABLE norva_font_status ERROR_QUIET)
if(norva_font_status EQUAL 0)
  string(REPLACE "\n" ";" norva_font_files "${norva_font_files}")
  list(FILTER norva_font_files INCLUDE REGEX "\\.(ttf|otf)$")
  list(SORT norva_font_files)
  # The faces with their cache lie in a folder of their own for each list of faces, made once
  # and never changed after: a configure while tests run (each test program and window manager
  # reads the cache as it starts) leaves their faces and cache as they are. One that finds the
  # list changed makes another folder beside and names it to the tests: the old one stays for
  # the tests still reading it. A folder a stopped configure left unfinished (no "made") is
  # made afresh: no test was ever pointed at it.
  string(SHA1 norva_font_set "${NORVA_TEST_FONT_PACKAGES};${norva_font_files}")
  string(SUBSTRING ${norva_font_set} 0 12 norva_font_set)
  set(norva_font_set_dir ${NORVA_TEST_FONTS_DIR}/set-${norva_font_set})
  set(norva_font_set_config ${norva_font_set_dir}/fonts.conf)
  if(NOT EXISTS ${norva_font_set_dir}/made)
    file(REMOVE_RECURSE ${norva_font_set_dir})
    # A folder of links to exactly those packages' files: fontconfig reads folders, and the
    # packages' folders may hold other packages' faces too.
    file(MAKE_DIRECTORY ${norva_font_set_dir}/faces)
    foreach(font ${norva_font_files})
      get_filename_component(name ${font} NAME)
      file(CREATE_LINK ${font} ${norva_font_set_dir}/faces/${name} SYMBOLIC)
    endforeach()
    # The generic families as Debian's own configuration picks them among these faces.
    file(WRITE ${norva_font_set_config} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${norva_font_set_dir}/faces</dir>
  <cachedir>${norva_font_set_dir}/cache</cachedir>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
")
    # Their cache made here, once: a test program or window manager that finds none writes
    # it under fontconfig's lock of it, and another starting meanwhile sleeps on that lock.
    find_program(NORVA_FC_CACHE fc-cache)
    if(NORVA_FC_CACHE)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${norva_font_set_config} ${NORVA_FC_CACHE}
                      RESULT_VARIABLE norva_fc_status OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(NOT NORVA_FC_CACHE OR NOT norva_fc_status EQUAL 0)
      message(WARNING "fc-cache (the fontconfig package) made no cache of the test faces: each test program writes it")
    endif()
    file(TOUCH ${norva_font_set_dir}/made)
  endif()
  # The file the tests name: the set's configuration, written beside and renamed over it, so
  # a test starting meanwhile reads the old whole or the new whole.
  set(NORVA_TEST_FONTCONFIG ${NORVA_TEST_FONTS_DIR}/fonts.conf)
  file(READ ${norva_font_set_config} norva_font_config)
  set(norva_font_config_named "")
  if(EXISTS ${NORVA_TEST_FONTCONFIG})
    file(READ ${NORVA_TEST_FONTCONFIG} norva_font_config_named)
  endif()
  if(NOT norva_font_config_named STREQUAL norva_font_config)
    file(WRITE ${NORVA_TEST_FONTCONFIG}.new "${norva_font_config}")
    file(RENAME ${NORVA_TEST_FONTCONFIG}.new ${NORVA_TEST_FONTCONFIG})
  endif()
else()
  message(WARNING "dpkg-query cannot list ${NORVA_TEST_FONT_PACKAGES}: the tests use this PC's fonts")
endif()
