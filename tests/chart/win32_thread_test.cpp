#include <windows.h>

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <thread>

namespace {

// Lowering a thread's own priority works without privileges and does not
// touch other threads.
TEST(Win32Thread, BelowNormalOnTheCallingThreadOnly) {
  int seen = 99;
  BOOL ok = FALSE;
  std::thread worker([&] {
    ok = SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    seen = GetThreadPriority(GetCurrentThread());
    Sleep(1);
  });
  worker.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(seen, THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  EXPECT_FALSE(SetThreadPriority(reinterpret_cast<HANDLE>(1), THREAD_PRIORITY_BELOW_NORMAL));
}

// Linux maps priorities to nice values; Windows has them itself.
#if !defined(_WIN32)
// The same at any nice level the test process may run at: near the end of the
// range the nice offset is capped, and the level read back is still the one set.
TEST(Win32Thread, LevelsReadBackAtEveryNiceLevelOfTheProcess) {
  for (const int process_nice : {0, 5, 15, 19}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A child of its own: one thread, whose nice value new threads inherit.
      if (::setpriority(PRIO_PROCESS, 0, process_nice) != 0) ::_exit(10);
      int code = 0;
      for (const int level : {THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_IDLE}) {
        std::thread worker([&] {
          if (!SetThreadPriority(GetCurrentThread(), level)) code = 20 - level;
          else if (GetThreadPriority(GetCurrentThread()) != level) code = 40 - level;
        });
        worker.join();
        if (code != 0) break;
      }
      if (code == 0 && GetThreadPriority(GetCurrentThread()) != THREAD_PRIORITY_NORMAL) code = 60;
      ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "at nice " << process_nice;
  }
}

// A nice value changed behind the layer's back is read from the system again.
TEST(Win32Thread, ANiceValueChangedElsewhereIsMappedAgain) {
  const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
  if (base > 9) GTEST_SKIP() << "needs room for ten nice steps";
  int seen = 99;
  std::thread worker([&] {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId()), base + 10);
    seen = GetThreadPriority(GetCurrentThread());
  });
  worker.join();
  EXPECT_EQ(seen, THREAD_PRIORITY_LOWEST);
}

#endif

}  // namespace
