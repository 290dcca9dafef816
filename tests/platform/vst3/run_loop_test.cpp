// The host's run loop for Linux views: timers at their period on a test
// clock, descriptors when readable, handlers counted while registered, and
// handlers that unregister themselves (or others) from inside a call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "vst3/hosting/run_loop.h"

using namespace Steinberg;
using namespace Steinberg::Linux;

namespace {

std::int64_t g_now = 0;
std::int64_t TestClock() { return g_now; }

template <class Interface>
class Counted : public Interface {
 public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return ++references; }
  uint32 PLUGIN_API release() override { return --references; }
  uint32 references = 1;
};

class Timer : public Counted<ITimerHandler> {
 public:
  void PLUGIN_API onTimer() override {
    at.push_back(g_now);
    if (on_call) on_call();
  }
  std::vector<std::int64_t> at;
  std::function<void()> on_call;
};

class Reader : public Counted<IEventHandler> {
 public:
  void PLUGIN_API onFDIsSet(FileDescriptor fd) override {
    char c;
    if (::read(fd, &c, 1) == 1) seen.push_back(c);
    if (on_call) on_call();
  }
  std::vector<char> seen;
  std::function<void()> on_call;
};

}  // namespace

TEST(PollRunLoop, TimersFireAtTheirPeriodAndSkipWhatALateLoopMissed) {
  g_now = 1000;
  auto* loop = new PollRunLoop(&TestClock);
  Timer fast, slow;
  ASSERT_EQ(loop->registerTimer(&fast, 50), kResultTrue);
  ASSERT_EQ(loop->registerTimer(&slow, 120), kResultTrue);
  EXPECT_EQ(loop->registerTimer(&fast, 50), kResultFalse);  // once per handler
  EXPECT_EQ(loop->registerTimer(nullptr, 50), kInvalidArgument);
  EXPECT_EQ(loop->registerTimer(&slow, 0), kInvalidArgument);
  EXPECT_EQ(fast.references, 2u);
  for (int ms = 0; ms < 1000; ++ms) {
    ++g_now;
    loop->fireDueTimers();
  }
  // One second: 20 ticks of 50 ms, 8 of 120 ms, each on its period.
  ASSERT_EQ(fast.at.size(), 20u);
  for (std::size_t i = 0; i < fast.at.size(); ++i) EXPECT_EQ(fast.at[i], 1050 + 50 * static_cast<int>(i));
  EXPECT_EQ(slow.at.size(), 8u);
  // A loop that was held up for 400 ms fires once, then keeps the period.
  fast.at.clear();
  g_now += 400;
  loop->fireDueTimers();
  g_now += 49;
  loop->fireDueTimers();
  g_now += 1;
  loop->fireDueTimers();
  EXPECT_EQ(fast.at, (std::vector<std::int64_t>{2400, 2450}));

  EXPECT_EQ(loop->unregisterTimer(&fast), kResultTrue);
  EXPECT_EQ(loop->unregisterTimer(&fast), kResultFalse);
  EXPECT_EQ(fast.references, 1u);
  EXPECT_EQ(loop->timerCount(), 1u);
  loop->release();  // drops what is still registered
  EXPECT_EQ(slow.references, 1u);
}

TEST(PollRunLoop, HandlersMayUnregisterThemselvesAndEachOtherWhileCalled) {
  g_now = 0;
  auto* loop = new PollRunLoop(&TestClock);
  Timer first, second;
  ASSERT_EQ(loop->registerTimer(&first, 10), kResultTrue);
  ASSERT_EQ(loop->registerTimer(&second, 10), kResultTrue);
  first.on_call = [&] {
    loop->unregisterTimer(&first);
    loop->unregisterTimer(&second);
  };
  g_now = 10;
  EXPECT_EQ(loop->fireDueTimers(), 1);
  EXPECT_TRUE(second.at.empty());  // unregistered before its turn
  EXPECT_EQ(loop->timerCount(), 0u);
  EXPECT_EQ(first.references, 1u);
  EXPECT_EQ(second.references, 1u);
  loop->release();
}

TEST(PollRunLoop, ReadableDescriptorsReachTheirHandlers) {
  auto* loop = new PollRunLoop;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  Reader reader;
  EXPECT_EQ(loop->registerEventHandler(&reader, -1), kInvalidArgument);
  ASSERT_EQ(loop->registerEventHandler(&reader, fds[0]), kResultTrue);
  EXPECT_EQ(loop->runOnce(0), 0);  // nothing to read
  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  EXPECT_EQ(loop->runOnce(1000), 1);
  EXPECT_EQ(loop->runOnce(1000), 1);
  EXPECT_EQ(reader.seen, (std::vector<char>{'a', 'b'}));
  // A handler that leaves from inside its call is not called again.
  reader.on_call = [&] { loop->unregisterEventHandler(&reader); };
  ASSERT_EQ(::write(fds[1], "cd", 2), 2);
  EXPECT_EQ(loop->runOnce(1000), 1);
  EXPECT_EQ(loop->runOnce(0), 0);
  EXPECT_EQ(reader.seen, (std::vector<char>{'a', 'b', 'c'}));
  EXPECT_EQ(reader.references, 1u);
  EXPECT_EQ(loop->eventHandlerCount(), 0u);
  ::close(fds[0]);
  ::close(fds[1]);
  void* obj = nullptr;
  ASSERT_EQ(loop->queryInterface(IRunLoop::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IRunLoop*>(loop));
  loop->release();
  loop->release();
}
