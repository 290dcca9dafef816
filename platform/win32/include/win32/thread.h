// Win32 stand-in: thread priority and sleeping.
#pragma once

#include "win32/types.h"

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15

// The pseudo-handle of the calling thread, as on Win32.
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();

// Only the calling thread's pseudo-handle is supported; on Linux the priority
// becomes the thread's own nice value relative to the process's. Returns FALSE
// when the system refuses (raising priority needs privileges there).
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

void Sleep(DWORD milliseconds);
