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

// The level last set on this thread and the nice value it gave: near the end
// of the nice range the offset is capped, so the level is not readable from
// the nice value alone.
struct SetLevel {
  bool valid = false;
  int level = THREAD_PRIORITY_NORMAL;
  int nice = 0;
};
thread_local SetLevel t_set_level;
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
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(ThreadId()), nice) != 0) return FALSE;
  const int level = priority <= THREAD_PRIORITY_IDLE            ? THREAD_PRIORITY_IDLE
                    : priority >= THREAD_PRIORITY_TIME_CRITICAL ? THREAD_PRIORITY_TIME_CRITICAL
                                                                : priority;
  t_set_level = SetLevel{true, level, nice};
  return TRUE;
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
  // What was set here, unless the nice value has been changed since.
  if (t_set_level.valid && t_set_level.nice == own) return t_set_level.level;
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
