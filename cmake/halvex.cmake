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

# The 32-bit Windows build (cmake/mingw-i686.cmake): real GDI+ and Win32,
# tests under Wine.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(HALVEX_WINDOWS ON)
else()
  set(HALVEX_WINDOWS OFF)
endif()

find_package(PkgConfig REQUIRED)
# zlib is used by the resources and their tests: found once, at the top. The
# Windows module links it in (its import library would make it need zlib1.dll).
if(HALVEX_WINDOWS)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)

if(HALVEX_WINDOWS)
  # Header-only Boost and picojson from Debian's headers, through a folder of
  # their own so that no other host header can shadow mingw's.
  set(HALVEX_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${HALVEX_HOST_HEADERS})
  file(CREATE_LINK /usr/include/boost ${HALVEX_HOST_HEADERS}/boost SYMBOLIC)
  file(CREATE_LINK /usr/include/picojson.h ${HALVEX_HOST_HEADERS}/picojson.h SYMBOLIC)
  include_directories(SYSTEM ${HALVEX_HOST_HEADERS})
  add_library(Boost::headers INTERFACE IMPORTED GLOBAL)
  # M_PI and the other constants of <cmath>, which strict C++ hides there.
  add_compile_definitions(_USE_MATH_DEFINES)
  # GCC 12 for i686 reports overlapping copies in "text" + std::string that
  # cannot happen (GCC bug 105329, mended in GCC 13); the Linux build keeps
  # the warning.
  add_compile_options(-Wno-restrict)
endif()

# halvex_host_tool(<name> <path> <result>): a tool the build runs on the build
# machine. A cross build imports it from HALVEX_HOST_TOOLS/<path> (a build of
# this tree for the build machine, made first by scripts/build-windows) and
# sets <result>, so that the caller does not add it itself.
macro(halvex_host_tool name path result)
  if(CMAKE_CROSSCOMPILING)
    if(NOT HALVEX_HOST_TOOLS)
      message(FATAL_ERROR "a cross build needs HALVEX_HOST_TOOLS, the build machine's build of the tools")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${HALVEX_HOST_TOOLS}/${path})
    set(${result} ON)
  else()
    set(${result} OFF)
  endif()
endmacro()

# The module's font, Debian's fonts-courier-prime. Debian ships it with CFF
# outlines, which GDI+ does not draw; the build converts it to TrueType
# outlines (Debian's python3-fonttools) and embeds and tests with that.
find_file(HALVEX_COURIER_PRIME_CODE_OTF "Courier Prime Code.otf"
  PATHS /usr/share/fonts/opentype/courier-prime /usr/local/share/fonts/opentype/courier-prime
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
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

if(HALVEX_BUILD_TESTS AND HALVEX_WINDOWS)
  # GoogleTest from Debian's source folder, built by the cross compiler.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(gtest_target gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${gtest_target})
      add_library(GTest::${gtest_target} ALIAS ${gtest_target})
    endif()
  endforeach()
elseif(HALVEX_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HALVEX_BUILD_BENCH AND HALVEX_WINDOWS)
  message(FATAL_ERROR "the benchmarks are built on Linux only: -DHALVEX_BUILD_BENCH=OFF")
elseif(HALVEX_BUILD_BENCH)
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
