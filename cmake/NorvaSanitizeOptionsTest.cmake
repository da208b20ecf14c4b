# Test of the runtime's options a sanitized build's tests run with (CTest's cmake.sanitize_options,
# cmake/NorvaSanitize.cmake): ours first and the developer's own after them, joined by ':' (the
# runtimes take the last of an option given twice, so his win); ours alone where he has none.
#   OURS: the build's NORVA_SANITIZE_ENVIRONMENT, entries "NAME=path_list_prepend:value" split by '|'
#   MINE: what the developer's shell held, entries "NAME=value" split by '|'
string(REPLACE "|" ";" ours "${OURS}")
string(REPLACE "|" ";" mine "${MINE}")
if(NOT ours)
  message(FATAL_ERROR "no options of ours to look for")
endif()
foreach(entry ${ours})
  string(REGEX REPLACE "=.*" "" name "${entry}")
  string(REGEX REPLACE "^[A-Z_]+=path_list_prepend:" "" expected "${entry}")
  foreach(his ${mine})
    if(his MATCHES "^${name}=(.+)$")
      string(APPEND expected ":${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT "$ENV{${name}}" STREQUAL "${expected}")
    message(FATAL_ERROR "${name} is \"$ENV{${name}}\", not \"${expected}\"")
  endif()
  message("${name}=$ENV{${name}}")
endforeach()
