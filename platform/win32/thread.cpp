#include "win32/thread.h"

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));

#if defined(__linux__)
pid_t ThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Win32 levels as nice steps above (or below) the process's own value (the
// main thread's; on Linux each thread has its own nice value).
int NiceOffset(int priority) {
  if (priority <= THREAD_PRIORITY_IDLE) return 19;
  if (priority >= THREAD_PRIORITY_TIME_CRITICAL) return -20;
  return -5 * priority;
}
#endif

}  // namespace

HANDLE GetCurrentThread() { return kCurrentThread; }

DWORD GetCurrentThreadId() {
#if defined(__linux__)
  return static_cast<DWORD>(ThreadId());
#else
  return static_cast<DWORD>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
#endif
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (thread != kCurrentThread) return FALSE;
#if defined(__linux__)
  errno = 0;
  const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
  if (base == -1 && errno != 0) return FALSE;
  int nice = base + NiceOffset(priority);
  if (nice > 19) nice = 19;
  if (nice < -20) nice = -20;
  return ::setpriority(PRIO_PROCESS, static_cast<id_t>(ThreadId()), nice) == 0 ? TRUE : FALSE;
#else
  (void)priority;
  return FALSE;
#endif
}

int GetThreadPriority(HANDLE thread) {
  if (thread != kCurrentThread) return THREAD_PRIORITY_NORMAL;
#if defined(__linux__)
  errno = 0;
  const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
  const int own = ::getpriority(PRIO_PROCESS, static_cast<id_t>(ThreadId()));
  if (errno != 0) return THREAD_PRIORITY_NORMAL;
  const int diff = own - base;
  if (diff >= 19) return THREAD_PRIORITY_IDLE;
  if (diff >= 10) return THREAD_PRIORITY_LOWEST;
  if (diff >= 5) return THREAD_PRIORITY_BELOW_NORMAL;
  if (diff <= -20) return THREAD_PRIORITY_TIME_CRITICAL;
  if (diff <= -10) return THREAD_PRIORITY_HIGHEST;
  if (diff <= -5) return THREAD_PRIORITY_ABOVE_NORMAL;
  return THREAD_PRIORITY_NORMAL;
#else
  return THREAD_PRIORITY_NORMAL;
#endif
}

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
