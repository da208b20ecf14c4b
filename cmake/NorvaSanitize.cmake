# Checked builds, each in a build folder of its own (see the Makefile):
# - NORVA_SANITIZE (make sanitize): AddressSanitizer and UndefinedBehaviorSanitizer over
#   everything built; undefined behaviour stops the program like a memory fault does.
# - NORVA_FUZZ (make fuzz, clang only): the coverage libFuzzer steers by, and the fuzz
#   targets linked with libFuzzer instead of the corpus replay (fuzz/CMakeLists.txt).
option(NORVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NORVA_FUZZ "Build the fuzz targets with clang's libFuzzer" OFF)
if(NORVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(NORVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
