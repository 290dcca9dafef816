// Win32 stand-in: process calls.
#pragma once

#include "win32/types.h"

DWORD GetCurrentProcessId();

// The full path of the module's file: a null module is the executable
// (/proc/self/exe on Linux); otherwise the module is taken as an address inside
// a loaded library. Returns the length copied without the terminating zero;
// when the buffer is too small the path is cut to size - 1 characters and size
// is returned, as on Win32; 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// Tests only: makes GetModuleFileNameA(nullptr, ...) report this path
// (nullptr goes back to the real one).
void OverrideExecutableFileName(const char* path);
