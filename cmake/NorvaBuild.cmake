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
set(NORVA_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in one unity batch")
set(CMAKE_UNITY_BUILD ${NORVA_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${NORVA_UNITY_BATCH_SIZE})
if(NORVA_UNITY_BUILD)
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

# lld links the test programs several times faster than the default linker.
option(NORVA_FAST_LINKER "Link with lld when it is installed" ON)
if(NORVA_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld NORVA_HAVE_LLD)
  if(NORVA_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
