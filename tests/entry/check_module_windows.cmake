# cmake -DMODULE=<.vst3 DLL> -DOBJDUMP=<objdump> -DOBJCOPY=<objcopy> -P check_module_windows.cmake
# The Windows module: exactly the five entry points, undecorated; imports of
# system DLLs only (the C and C++ runtimes and the threads are linked in);
# the hidden texts not in clear, neither narrow nor wide.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${MODULE}")
endif()

# The export names follow the "[Ordinal/Name Pointer] Table" line, one a
# line as "[   0] name". (Brackets would upset CMake's lists: made <>.)
string(REPLACE "[" "<" dump "${dump}")
string(REPLACE "]" ">" dump "${dump}")
string(REGEX MATCH "<Ordinal/Name Pointer> Table[^\n]*\n(([ \t]+<[ 0-9]+>[^\n]*\n)*)" table "${dump}")
string(REGEX MATCHALL "> [^\n]+" names "${CMAKE_MATCH_1}")
set(exported)
foreach(name IN LISTS names)
  string(REGEX REPLACE "^>[ \t]+" "" name "${name}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)
set(expected ExitDll GetPluginFactory InitDll VSTPluginMain main)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exports are '${exported}', expected '${expected}'")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(system_dlls advapi32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll user32.dll)
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "the module imports ${dll}, which is no system DLL")
  endif()
endforeach()
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${MODULE}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/hidden_texts.cmake)
check_hidden_texts(${MODULE} ${OBJCOPY})
message(STATUS "exports, imports and hidden texts as expected: ${exported}")
