# Project-wide compile options and helpers for libraries, tests and benchmarks.

add_compile_options(-Wall -Wextra)
if(HALVEX_WERROR)
  add_compile_options(-Werror)
endif()

if(HALVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HALVEX_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage for the fuzzer in every library; the fuzz programs add the driver.
  set(HALVEX_SANITIZE "fuzzer-no-link,address,undefined")
endif()

if(HALVEX_SANITIZE)
  add_compile_options(-fsanitize=${HALVEX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${HALVEX_SANITIZE})
  # Sanitizer instrumentation makes GCC's flow analysis report uninitialised
  # reads inside the standard library (std::regex, std::function) that are not
  # there; the plain build keeps the warning as an error.
  if(HALVEX_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()

# Clang calls libatomic where GCC inlines (is_lock_free of the shared queue's
# atomics), so a clang build links it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  link_libraries(atomic)
endif()

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

find_package(PkgConfig REQUIRED)
# zlib is used by the resources and their tests: found once, at the top.
find_package(ZLIB REQUIRED)

# The module's font, Debian's fonts-courier-prime. Debian ships it with CFF
# outlines, which GDI+ does not draw; the build converts it to TrueType
# outlines (Debian's python3-fonttools) and embeds and tests with that.
find_file(HALVEX_COURIER_PRIME_CODE_OTF "Courier Prime Code.otf"
  PATHS /usr/share/fonts/opentype/courier-prime /usr/local/share/fonts/opentype/courier-prime
  NO_DEFAULT_PATH)
if(NOT HALVEX_COURIER_PRIME_CODE_OTF)
  message(FATAL_ERROR "Courier Prime Code.otf not found: install the Debian package fonts-courier-prime")
endif()
# Debian's own interpreter, where python3-fonttools installs.
find_program(HALVEX_SYSTEM_PYTHON3 python3 PATHS /usr/bin /bin NO_DEFAULT_PATH)
if(NOT HALVEX_SYSTEM_PYTHON3)
  message(FATAL_ERROR "python3 not found in /usr/bin: install the Debian package python3")
endif()
set(halvex_font_tool ${CMAKE_SOURCE_DIR}/resources/tools/otf_to_ttf.py)
set(HALVEX_COURIER_PRIME_CODE "${CMAKE_BINARY_DIR}/fonts/Courier Prime Code.ttf")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${halvex_font_tool} ${HALVEX_COURIER_PRIME_CODE_OTF})
if(NOT EXISTS "${HALVEX_COURIER_PRIME_CODE}" OR "${halvex_font_tool}" IS_NEWER_THAN "${HALVEX_COURIER_PRIME_CODE}"
   OR "${HALVEX_COURIER_PRIME_CODE_OTF}" IS_NEWER_THAN "${HALVEX_COURIER_PRIME_CODE}")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fonts)
  execute_process(
    COMMAND ${HALVEX_SYSTEM_PYTHON3} ${halvex_font_tool} ${HALVEX_COURIER_PRIME_CODE_OTF} ${HALVEX_COURIER_PRIME_CODE}
    RESULT_VARIABLE font_result
    ERROR_VARIABLE font_error)
  if(NOT font_result EQUAL 0)
    file(REMOVE "${HALVEX_COURIER_PRIME_CODE}")
    message(FATAL_ERROR "Converting the font to TrueType outlines failed (is python3-fonttools installed?):\n${font_error}")
  endif()
endif()

if(HALVEX_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HALVEX_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# halvex_add_test(<name> LABEL <label> SOURCES <files...> LIBS <targets...>)
# One executable per call, registered with ctest under the given label.
function(halvex_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "HALVEX_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
endfunction()

# halvex_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(halvex_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY HALVEX_BENCHES ${name})
endfunction()
