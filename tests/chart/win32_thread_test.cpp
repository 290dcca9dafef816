#include <windows.h>

#include <gtest/gtest.h>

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

}  // namespace
