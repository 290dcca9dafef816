// Tests: makes the executable's path, as GetModuleFileNameA(nullptr, ...)
// reports it, read `path` instead (nullptr goes back to the real one). Link
// halvex_test_executable_name. On Linux this is our Win32 stand-in's own
// seam; on Windows the executable's import of GetModuleFileNameA is replaced.
#pragma once

#if defined(_WIN32)
void OverrideExecutableFileName(const char* path);
#else
#include "win32/process.h"
#endif
