# Checked builds, each in a build folder of its own (see the Makefile):
# - NORVA_SANITIZE (make sanitize): AddressSanitizer and UndefinedBehaviorSanitizer over
#   everything built; undefined behaviour stops the program like a memory fault does.
# - NORVA_FUZZ (make fuzz, clang only): the coverage libFuzzer steers by, and the fuzz
#   targets linked with libFuzzer instead of the corpus replay (fuzz/CMakeLists.txt).
option(NORVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NORVA_FUZZ "Build the fuzz targets with clang's libFuzzer" OFF)
# NORVA_SANITIZE_ENVIRONMENT: the runtime's options every test of a sanitized build runs with
# (norva_test_environment), make sanitize's run and a test run alone (ctest -R) alike, and the
# fuzzers (make fuzz reads them from <build>/sanitize.env). A developer's own ASAN_OPTIONS,
# LSAN_OPTIONS or UBSAN_OPTIONS are kept: ours come first and his after them, and of an option
# given twice the runtimes take the last, so his win. Each entry is CTest's change of a variable
# (ENVIRONMENT_MODIFICATION): path_list_prepend puts ours ahead with a ':' only where he has any.
# - Leak checking reads cmake/lsan.supp (see docs/developing.md).
# - The runtime's watch on __tls_get_addr is off: this compiler's runtime takes a thread's
#   dynamic TLS block that starts 16 bytes into a page for one with an old glibc header, hands
#   the leak checker a range that is not mapped, and the checker's tracer dies on it (a test
#   passes, then fails as it exits, on no fault of its own).
# - Undefined behaviour is reported with the stack that reached it and a summary naming its
#   check (signed-integer-overflow, ...), not one line that says only where (this compiler's
#   runtime, stopping at a finding, prints neither unless asked).
set(NORVA_SANITIZE_ENVIRONMENT "")
if(NORVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(norva_sanitize_options "ASAN_OPTIONS=intercept_tls_get_addr=0"
                             "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
                             "UBSAN_OPTIONS=print_stacktrace=1:print_summary=1:report_error_type=1")
  # For make fuzz, lines a shell reads (.), each putting the developer's options after ours.
  set(norva_sanitize_lines "")
  foreach(option ${norva_sanitize_options})
    string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "\\1=path_list_prepend:\\2" entry "${option}")
    list(APPEND NORVA_SANITIZE_ENVIRONMENT "${entry}")
    string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "export \\1=\"\\2\${\\1:+:\$\\1}\"\n" line "${option}")
    string(APPEND norva_sanitize_lines "${line}")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/sanitize.env "${norva_sanitize_lines}")
endif()
if(NORVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
