# Layers the build holds to. The core layer (norva_platform, the engine, every register
# family's core, the protocol modules, the simulator) links Qt Core, Sql, Network and
# SerialPort only: a widget or Gui header in its code does not compile, since those include
# folders never reach it, and a core target that comes to link Gui or Widgets, directly or
# through another library, stops the configure step.

# Marks targets as core.
function(norva_core_layer)
  set_property(GLOBAL APPEND PROPERTY NORVA_CORE_TARGETS ${ARGN})
endfunction()

set(NORVA_GUI_TARGETS Qt6::Gui Qt6::Widgets)

# Called at the end of the top-level CMakeLists.txt, when every target exists: checks the core
# targets and gives each test program the test main that fits it (norva_add_test).
function(norva_finish_layers)
  get_property(core GLOBAL PROPERTY NORVA_CORE_TARGETS)
  foreach(target ${core})
    norva_gui_link(${target} gui)
    if(gui)
      message(FATAL_ERROR "${target} is a core library (no Qt Gui or Widgets) but links ${gui}")
    endif()
  endforeach()
  get_property(tests GLOBAL PROPERTY NORVA_TEST_TARGETS)
  foreach(target ${tests})
    norva_gui_link(${target} gui)
    if(gui)
      target_link_libraries(${target} PRIVATE norva_testmain)
    else()
      target_link_libraries(${target} PRIVATE norva_testmain_core)
    endif()
  endforeach()
endfunction()

# The first of NORVA_GUI_TARGETS that `target` links, directly or through other targets, as
# "<library> through <path>"; empty when it links none.
function(norva_gui_link target out)
  set(seen ${target})
  set(queue ${target})
  set(via_${target} ${target})
  while(queue)
    list(POP_FRONT queue current)
    set(libs)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${current} ${property})
      if(value)
        list(APPEND libs ${value})
      endif()
    endforeach()
    foreach(lib ${libs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^::@" OR lib MATCHES "\\$<" OR NOT TARGET ${lib})
        continue()
      endif()
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        set(lib ${aliased})
      endif()
      if(lib IN_LIST seen)
        continue()
      endif()
      set(via_${lib} "${via_${current}} -> ${lib}")
      if(lib IN_LIST NORVA_GUI_TARGETS)
        set(${out} "${lib} (${via_${lib}})" PARENT_SCOPE)
        return()
      endif()
      list(APPEND seen ${lib})
      list(APPEND queue ${lib})
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()
