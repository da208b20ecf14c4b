# Writes the menu entries for an install under CMAKE_INSTALL_PREFIX (set by `cmake --install`
# or cpack), run at install time: a placeholder "@<program>@" becomes the program's path in the
# prefix's bin folder, "@<path>@" with a "/" the path of that shipped file. The per-user setup
# fills the same templates for the folder the user chose. Needs NORVA_MENU_TEMPLATES,
# NORVA_MENU_STAGE, NORVA_BIN_DIR, NORVA_SHARE_DIR and NORVA_MENU_DIR (relative to the prefix).
foreach(template ${NORVA_MENU_TEMPLATES})
  get_filename_component(name "${template}" NAME_WLE)
  file(READ "${template}" text)
  string(REGEX MATCHALL "@[^@\n]+@" tokens "${text}")
  list(REMOVE_DUPLICATES tokens)
  foreach(token ${tokens})
    string(REGEX REPLACE "^@(.*)@$" "\\1" target "${token}")
    if(target MATCHES "/")
      set(path "${CMAKE_INSTALL_PREFIX}/${NORVA_SHARE_DIR}/${target}")
    else()
      set(path "${CMAKE_INSTALL_PREFIX}/${NORVA_BIN_DIR}/${target}")
    endif()
    if(path MATCHES "[ \t\"'\\\\<>~|&;$*?#()`%]")
      message(FATAL_ERROR "The install prefix '${CMAKE_INSTALL_PREFIX}' holds a character a menu entry would have to quote")
    endif()
    string(REPLACE "${token}" "${path}" text "${text}")
  endforeach()
  file(WRITE "${NORVA_MENU_STAGE}/${name}" "${text}")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${NORVA_MENU_DIR}" TYPE FILE FILES "${NORVA_MENU_STAGE}/${name}")
endforeach()
