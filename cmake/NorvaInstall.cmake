# What `cmake --install build` puts where: the programs in "<prefix>/bin", the files they ship
# with (report templates, the navigation bar's Images table, default keyboards, help pages) in
# "<prefix>/share/norvapoll". A user's own files never go there: they live in the program
# folder (NORVAPOLL_HOME, else the suite folder in the user's data folder). In a build tree the shipped files lie
# beside the executables in "<build>/bin"; engine/shippedfiles.cpp finds either from where the
# executable runs, with the relative path from the one folder to the other given here.
include(GNUInstallDirs)
set(NORVA_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/norvapoll)
file(RELATIVE_PATH norva_share_from_bin /${CMAKE_INSTALL_BINDIR} /${NORVA_INSTALL_SHARE_DIR})
target_compile_definitions(norva_engine PRIVATE NORVAPOLL_SHARE_FROM_BIN="${norva_share_from_bin}")

install(TARGETS norvapoll Chronova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Templates ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help
        DESTINATION ${NORVA_INSTALL_SHARE_DIR})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Images.dat DESTINATION ${NORVA_INSTALL_SHARE_DIR})
