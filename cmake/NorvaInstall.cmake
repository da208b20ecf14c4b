# What `cmake --install build` and `make package` put where: the programs in "<prefix>/bin", the
# files they ship with (report templates, default keyboards and starting tables in "Templates",
# the navigation bar's Images table, the help pages) in "<prefix>/share/norvapoll", the menu
# entries and their icons where the desktop looks for them under the prefix. A user's own files
# never go there: they live in the program folder (NORVAPOLL_HOME, else the suite folder in the
# user's data folder). In a build tree the shipped files lie beside the executables in
# "<build>/bin"; engine/shippedfiles.cpp finds either from where the executable runs, with the
# relative path from the one folder to the other given here.
#
# Whole folders are installed, never lists of names, so a template or table a family adds to
# "<build>/bin/Templates" ships without a change here.
#
# Three components: "suite" is the programs and what they ship with; "menu" the menu entries
# filled in for the prefix, which only an install that stays where it is installed can use;
# "kit" the per-user `setup` and its `uninstall`. The Debian package holds "suite" and "menu";
# the archive a user unpacks and runs `setup` from holds "suite" and "kit" (its `setup` fills
# the menu templates for the folder the user chooses): "bin/setup" is a script that names the
# packages the PC lacks (the list in "libexec/norvapoll/packages") and otherwise starts the
# program "libexec/norvapoll/setup".
include(GNUInstallDirs)
set(NORVA_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/norvapoll)
file(RELATIVE_PATH norva_share_from_bin /${CMAKE_INSTALL_BINDIR} /${NORVA_INSTALL_SHARE_DIR})
target_compile_definitions(norva_engine PRIVATE NORVAPOLL_SHARE_FROM_BIN="${norva_share_from_bin}")

set(norva_bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
install(TARGETS norvapoll Chronova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT suite)
install(DIRECTORY ${norva_bin}/Templates ${norva_bin}/help ${norva_bin}/Data ${norva_bin}/Reports
        DESTINATION ${NORVA_INSTALL_SHARE_DIR} COMPONENT suite)
# The shipped tables beside the executables ("Images.dat" and any other starting table).
install(CODE "
  file(GLOB norva_tables \"${norva_bin}/*.dat\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${NORVA_INSTALL_SHARE_DIR}\" TYPE FILE FILES \${norva_tables})
  " COMPONENT suite)

# The menu templates ship with the kit, whose setup fills them for the folder the user chose;
# an install that stays where it is installed has its entries filled in already.
file(GLOB norva_menu_templates CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/installer/menu/*.desktop.in)
set(norva_package_menu ${norva_menu_templates})
# The package manager removes a package: no uninstall entry. By file name only, never by the
# folders above it (a source tree in a folder whose name holds "uninstall").
list(FILTER norva_package_menu EXCLUDE REGEX "/[^/]*uninstall[^/]*$")
install(FILES ${norva_menu_templates} DESTINATION ${NORVA_INSTALL_SHARE_DIR}/menu COMPONENT kit)
install(CODE "
  set(NORVA_MENU_TEMPLATES \"${norva_package_menu}\")
  string(MD5 norva_stage \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(NORVA_MENU_STAGE \"${CMAKE_BINARY_DIR}/menu-entries/\${norva_stage}\")
  set(NORVA_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(NORVA_SHARE_DIR \"${NORVA_INSTALL_SHARE_DIR}\")
  set(NORVA_MENU_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${PROJECT_SOURCE_DIR}/installer/menu/fill-entries.cmake\")
  " COMPONENT menu)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/installer/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT suite)

# Debian asks every package for its copyright file and its changelog, and a manual page for each
# program on the PATH; those two are compressed as Debian has them, without a name or a time
# in the header, so that the same sources make the same package.
install(FILES ${PROJECT_SOURCE_DIR}/installer/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/norvapoll COMPONENT suite)
function(norva_gzipped source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  get_filename_component(folder ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND gzip -9 -n -c ${source} OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()
norva_gzipped(${PROJECT_SOURCE_DIR}/installer/changelog ${CMAKE_BINARY_DIR}/debian-doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian-doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/norvapoll COMPONENT suite)
foreach(program norvapoll Chronova)
  norva_gzipped(${PROJECT_SOURCE_DIR}/installer/man/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT suite)
endforeach()

# The Debian packages the programs run on, one a line: the kit carries the list, and its
# `setup` prints the apt-get line for those the PC lacks. The Debian package finds the
# libraries' packages itself (with their versions), and names the ones it cannot find among
# them in CPACK_DEBIAN_PACKAGE_DEPENDS. Besides the libraries: the report face
# (fonts-liberation2), a proportional face for the screens (fonts-dejavu-core: with the
# Liberation faces alone fontconfig gives "sans-serif" as Liberation Mono, and every window is
# drawn in a typewriter face), xdg-open (xdg-utils), through which the program's Help and
# its help entries open their pages, and libxcb1, through which a window asks the X server where
# the focus went after a message box.
set(NORVA_KIT_PACKAGES
  libc6
  libgcc-s1
  libstdc++6
  libqt6core6
  libqt6gui6
  libqt6widgets6
  libqt6network6
  libqt6printsupport6
  libqt6serialport6
  libqt6charts6
  libqt6sql6
  libqt6sql6-sqlite
  qt6-qpa-plugins
  libxcb1
  libsqlite3-0
  libzip4
  libcurl4
  fonts-liberation2
  fonts-dejavu-core
  xdg-utils
)
if(TARGET setup)
  install(TARGETS uninstall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kit)
  install(TARGETS setup RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/norvapoll COMPONENT kit)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/installer/setup/setup.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME setup
          COMPONENT kit)
  list(JOIN NORVA_KIT_PACKAGES "\n" norva_kit_packages)
  file(WRITE ${CMAKE_BINARY_DIR}/kit-packages "${norva_kit_packages}\n")
  install(FILES ${CMAKE_BINARY_DIR}/kit-packages DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/norvapoll RENAME packages
          COMPONENT kit)
endif()

# `make package`: the Debian package of the suite and the per-user kit archive.
set(CPACK_PACKAGE_NAME norvapoll)
set(CPACK_PACKAGE_VENDOR "Vantrel SYSTEMS")
set(CPACK_PACKAGE_CONTACT "Vantrel SYSTEMS <support@vantrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Norva Polling: polls, keeps and shows the reports of electronic cash registers")
# The extended description, in lines a terminal of 80 columns shows whole.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "The back office of shops and restaurants that run Sharp, Sam4s, TEC and Casio"
  "cash registers. From one PC norvapoll polls the registers' reports over serial"
  "lines, modems and TCP/IP, keeps them, and shows, prints, graphs and exports"
  "them; it edits the registers' programming and sends it to them, exports the"
  "takings to QuickBooks, and archives and mails its files. Chronova, the"
  "calendar poll scheduler, fires the day's timed polls into norvapoll.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads these as plugins, which the library scan does not see: the table layer's SQLite
# driver and the desktop's window-system plugins. Reports are laid out in the Liberation faces
# (shell/report/reportfaces.h) and the screens drawn in the desktop's "sans-serif", both found
# through fontconfig, not linked; Help opens its pages with xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-liberation2, fonts-dejavu-core, xdg-utils")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/NorvaPackage.cmake)
include(CPack)
