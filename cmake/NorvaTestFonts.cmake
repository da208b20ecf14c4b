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
else()
  message(WARNING "dpkg-query cannot list ${norva_test_font_packages}: the tests use this PC's fonts")
endif()
