// Win32 stand-in: the shell's open command.
#pragma once

#include "win32/types.h"

#ifndef SW_SHOW
#define SW_SHOW 5
#endif

// Opens the file with the desktop's handler: xdg-open started directly with
// the file as its one argument (no shell, so the path cannot become a
// command), the child reaped in the background so that none is left as a
// zombie in the host. Only opening (no verb, or "open") is supported. As on
// Win32, a result above 32 means the handler was started.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, int show);

