# The fonts the tests see: only the faces scripts/install-deps installs, and fontconfig's own
# aliases left out, so a test that measures text measures it as on a fresh Debian with our
# dependencies, whatever else this PC has installed. NORVA_TEST_FONTCONFIG is the file the tests'
# FONTCONFIG_FILE names; empty where the packages' file lists cannot be read (not Debian).
set(norva_test_font_packages fonts-dejavu-core fonts-liberation2)
set(NORVA_TEST_FONTCONFIG "")
execute_process(COMMAND dpkg-query -L ${norva_test_font_packages}
                OUTPUT_VARIABLE norva_font_files RESULT_VARIABLE norva_font_status ERROR_QUIET)
if(norva_font_status EQUAL 0)
  # A folder of links to exactly those packages' files: fontconfig reads folders, and the
  # packages' folders may hold other packages' faces too.
  set(norva_font_dir ${CMAKE_BINARY_DIR}/test-fonts/faces)
  file(REMOVE_RECURSE ${norva_font_dir})
  file(MAKE_DIRECTORY ${norva_font_dir})
  string(REPLACE "\n" ";" norva_font_files "${norva_font_files}")
  foreach(font ${norva_font_files})
    if(font MATCHES "\\.(ttf|otf)$")
      get_filename_component(name ${font} NAME)
      file(CREATE_LINK ${font} ${norva_font_dir}/${name} SYMBOLIC)
    endif()
  endforeach()
  set(NORVA_TEST_FONTCONFIG ${CMAKE_BINARY_DIR}/test-fonts/fonts.conf)
  # The generic families as Debian's own configuration picks them among these faces.
  file(WRITE ${NORVA_TEST_FONTCONFIG} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${norva_font_dir}</dir>
  <cachedir>${CMAKE_BINARY_DIR}/test-fonts/cache</cachedir>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
")
  # Their cache made once here, for the folder just laid: a test program or window manager
  # that finds it out of date writes it anew under fontconfig's lock of it, and another
  # starting meanwhile sleeps on that lock.
  find_program(NORVA_FC_CACHE fc-cache)
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/test-fonts/cache)
  if(NORVA_FC_CACHE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${NORVA_TEST_FONTCONFIG} ${NORVA_FC_CACHE}
                    RESULT_VARIABLE norva_fc_status OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT NORVA_FC_CACHE OR NOT norva_fc_status EQUAL 0)
    message(WARNING "fc-cache (the fontconfig package) made no cache of the test faces: each test program writes it")
  endif()
else()
  message(WARNING "dpkg-query cannot list ${norva_test_font_packages}: the tests use this PC's fonts")
endif()
