// Windows only: replaces a function that the executable imports from a DLL,
// for the whole executable (every call through its import table, the
// statically linked runtime's included). Tests use it where the Linux build
// has a seam in our Win32 stand-in.
#pragma once

#if defined(_WIN32)

namespace hx_win32 {

// Puts `replacement` into the executable's import-table entry of `function`
// (any DLL) and returns what was there, or null when the executable does not
// import it.
void* ReplaceImportedFunction(const char* function, void* replacement) noexcept;

}  // namespace hx_win32

#endif
