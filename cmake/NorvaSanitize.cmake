# Checked builds, each in a build folder of its own (see the Makefile):
# - NORVA_SANITIZE (make sanitize): AddressSanitizer and UndefinedBehaviorSanitizer over
#   everything built; undefined behaviour stops the program like a memory fault does.
# - NORVA_FUZZ (make fuzz, clang only): the coverage libFuzzer steers by, and the fuzz
#   targets linked with libFuzzer instead of the corpus replay (fuzz/CMakeLists.txt).
option(NORVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NORVA_FUZZ "Build the fuzz targets with clang's libFuzzer" OFF)
# NORVA_SANITIZE_ENVIRONMENT: the runtime's options every test of a sanitized build runs with
# (norva_test_environment), make sanitize's run and a test run alone (ctest -R) alike, and the
# fuzzers (make fuzz reads them from <build>/sanitize.env):
# - Leak checking reads cmake/lsan.supp (see docs/developing.md).
# - The runtime's watch on __tls_get_addr is off: this compiler's runtime takes a thread's
#   dynamic TLS block that starts 16 bytes into a page for one with an old glibc header, hands
#   the leak checker a range that is not mapped, and the checker's tracer dies on it (a test
#   passes, then fails as it exits, on no fault of its own).
set(NORVA_SANITIZE_ENVIRONMENT "")
if(NORVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(NORVA_SANITIZE_ENVIRONMENT "ASAN_OPTIONS=intercept_tls_get_addr=0"
                                 "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  list(JOIN NORVA_SANITIZE_ENVIRONMENT "\n" norva_sanitize_lines)
  file(WRITE ${CMAKE_BINARY_DIR}/sanitize.env "${norva_sanitize_lines}\n")
endif()
if(NORVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
