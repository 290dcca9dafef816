// Win32 stand-in: the temporary folder, folders and files created anew.
#pragma once

#include "win32/types.h"

#ifndef GENERIC_WRITE
#define GENERIC_WRITE 0x40000000u
#endif
#ifndef CREATE_NEW
#define CREATE_NEW 1u
#endif
#ifndef FILE_ATTRIBUTE_NORMAL
#define FILE_ATTRIBUTE_NORMAL 0x80u
#endif
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// The temporary folder with a trailing "/": TMPDIR when it is set to an
// absolute path, else /tmp. Win32's contract: the length copied without the
// NUL, or the size needed (NUL included) when the buffer is too small.
DWORD GetTempPathA(DWORD size, LPSTR buffer);

// mkdir with mode 0700: fails (-1) when the name exists, whatever it is.
int _mkdir(const char* path);

// Only CREATE_NEW with GENERIC_WRITE: a new file of mode 0600, never an
// existing one and never through a symbolic link. INVALID_HANDLE_VALUE on
// failure.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPVOID security, DWORD disposition, DWORD flags,
                   HANDLE templ);
BOOL WriteFile(HANDLE file, LPCVOID data, DWORD size, DWORD* written, LPVOID overlapped);
BOOL CloseHandle(HANDLE file);
BOOL DeleteFileA(LPCSTR path);
