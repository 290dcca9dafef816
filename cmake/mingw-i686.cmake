# Cross build for 32-bit Windows with mingw-w64 (posix threads), tests run
# under Wine. Used by scripts/build-windows:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DHALVEX_WINDOWS_DEPS=<prefix> \
#         -DHALVEX_HOST_TOOLS=<folder of the build machine's tools> ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# Called by name: the plain names may point at the win32 thread model, which
# has no std::thread in GCC 12.
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# SSE2 arithmetic, as the x86-64 build has: x87 intermediate precision changes
# results and ignores the MXCSR's flush-to-zero.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# Static runtime: the module and the tests import system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Libraries cross-built for this target (FFTW) live beside mingw's own.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HALVEX_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${HALVEX_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
