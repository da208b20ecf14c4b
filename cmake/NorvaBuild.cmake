# What keeps a clean build cheap per line of code (`make build-cost` measures it). Each lever
# is an option, so a developer can turn one off to compare, to debug or to find a missing
# include (-DNORVA_UNITY_BUILD=OFF).

# Unity build: each target compiles its sources in batches, so the headers every file
# includes are parsed, and their inline code compiled, once a batch instead of once a file.
# A file that cannot share a batch (a clashing name in an anonymous namespace, a macro it
# leaves defined) is best fixed by renaming; otherwise exclude it by name in its folder's
# CMakeLists.txt:
#   set_source_files_properties(somefile.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
option(NORVA_UNITY_BUILD "Compile each target's sources in batches" ON)
set(NORVA_UNITY_BATCH_SIZE 32 CACHE STRING "Sources in one unity batch")
set(CMAKE_UNITY_BUILD ${NORVA_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${NORVA_UNITY_BATCH_SIZE})
if(NORVA_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A source file included into its batch counts as a header to GCC, which then warns about
  # every test fixture in an anonymous namespace.
  add_compile_options(-Wno-subobject-linkage)
endif()

# Debug information: line tables and functions (-g1) are enough for a backtrace and cost far
# less to write and link than full information (-g) with every local and type.
option(NORVA_FULL_DEBUG_INFO "Full debug information (-g) in RelWithDebInfo builds instead of -g1" OFF)
if(NOT NORVA_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# Test programs: their own sources are mostly GoogleTest macros, whose optimisation costs far
# more to compile than it saves in a run; the code under test stays in the libraries, built
# with the build type's optimisation. Empty: the test programs too.
set(NORVA_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation of the test programs' own sources in RelWithDebInfo builds")

# lld links the test programs several times faster than the default linker.
option(NORVA_FAST_LINKER "Link with lld when it is installed" ON)
if(NORVA_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld NORVA_HAVE_LLD)
  if(NORVA_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# AUTOMOC runs a scan and compiles a moc file for every target; most test programs and tools
# declare no Q_OBJECT of their own. Called at the end of the top-level CMakeLists.txt, it turns
# AUTOMOC off for each target none of whose sources (or the headers beside them, which AUTOMOC
# would read too) declares one, so targets added later by any folder are covered as well.
function(norva_skip_needless_automoc)
  norva_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(needed FALSE)
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
      foreach(file ${source} ${header})
        if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
          file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
          if(hits)
            set(needed TRUE)
            break()
          endif()
        endif()
      endforeach()
      if(needed)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# Every target of the tree (sub-folders included).
function(norva_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    norva_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
