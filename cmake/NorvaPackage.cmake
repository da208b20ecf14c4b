# Read by cpack for each generator: the Debian package installs the suite under /usr with its
# menu entries, where the desktop finds them; the kit archive holds the suite with `setup` and
# `uninstall` in a folder of its own, for a per-user install without root, and no menu entries:
# entries filled in for the folder it was packed in would start nothing.
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 norva_build)
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${norva_build};norvapoll;suite;/;${norva_build};norvapoll;menu;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${norva_build};norvapoll;suite;/;${norva_build};norvapoll;kit;/")
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-setup-${CPACK_PACKAGE_VERSION})
endif()
