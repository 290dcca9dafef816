#pragma once
// A host's user-interface loop for Linux plug-in views: a poll over the
// registered descriptors with the registered timers, run by whoever drives
// the host's window (our offline host, tests). One thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "vst3/hosting/hosting.h"
#include "vst3/iplugview.h"

namespace Steinberg {
namespace Linux {

class PollRunLoop : public HostObject<IRunLoop> {
 public:
  // Milliseconds of a steady clock; tests may give their own.
  using Clock = std::int64_t (*)();
  explicit PollRunLoop(Clock clock = nullptr);
  ~PollRunLoop() override;

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  // Each handler is counted while registered.
  tresult PLUGIN_API registerEventHandler(IEventHandler* handler, FileDescriptor fd) override;
  tresult PLUGIN_API unregisterEventHandler(IEventHandler* handler) override;
  tresult PLUGIN_API registerTimer(ITimerHandler* handler, TimerInterval milliseconds) override;
  tresult PLUGIN_API unregisterTimer(ITimerHandler* handler) override;

  // One pass: waits up to timeout_ms (less when a timer is due sooner) for
  // a readable descriptor, then calls the readable handlers and the timers
  // that are due. Returns how many calls it made.
  int runOnce(int timeout_ms);
  // Passes until the clock has advanced by milliseconds.
  void runFor(int milliseconds);
  // Passes until done() holds; false when max_ms pass first.
  bool runUntil(const std::function<bool()>& done, int max_ms);
  // Calls the timers that are due now, without waiting (for a test clock).
  int fireDueTimers();

  std::size_t eventHandlerCount() const { return handlers_.size(); }
  std::size_t timerCount() const { return timers_.size(); }

 private:
  struct Handler {
    IEventHandler* handler;
    FileDescriptor fd;
  };
  struct Timer {
    ITimerHandler* handler;
    TimerInterval interval;
    std::int64_t due;
  };

  std::int64_t now() const;

  Clock clock_;
  std::vector<Handler> handlers_;
  std::vector<Timer> timers_;
};

}  // namespace Linux
}  // namespace Steinberg
