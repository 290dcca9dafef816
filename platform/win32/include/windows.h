// Stand-in for <windows.h> on platforms without Win32: the few calls the
// system makes, each area in a header of its own.
#pragma once

#if defined(_WIN32)
// The real one, where there is one.
#include_next <windows.h>
#else
#include "win32/types.h"
#include "win32/process.h"
#include "win32/memory.h"
#include "win32/thread.h"
#include "win32/shell.h"
#endif
