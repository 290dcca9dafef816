#include "vst3/hosting/run_loop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Steinberg {
namespace Linux {

PollRunLoop::PollRunLoop(Clock clock) : clock_(clock) {}

PollRunLoop::~PollRunLoop() {
  for (Handler& h : handlers_) h.handler->release();
  for (Timer& t : timers_) t.handler->release();
}

tresult PLUGIN_API PollRunLoop::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IRunLoop::iid, 16) == 0) {
    addRef();
    *obj = static_cast<IRunLoop*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API PollRunLoop::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
  if (handler == nullptr || fd < 0) return kInvalidArgument;
  for (const Handler& h : handlers_) {
    if (h.handler == handler && h.fd == fd) return kResultFalse;
  }
  handler->addRef();
  handlers_.push_back({handler, fd});
  return kResultTrue;
}

tresult PLUGIN_API PollRunLoop::unregisterEventHandler(IEventHandler* handler) {
  bool found = false;
  for (auto it = handlers_.begin(); it != handlers_.end();) {
    if (it->handler != handler) {
      ++it;
      continue;
    }
    IEventHandler* gone = it->handler;
    it = handlers_.erase(it);
    gone->release();
    found = true;
  }
  return found ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PollRunLoop::registerTimer(ITimerHandler* handler, TimerInterval milliseconds) {
  if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
  for (const Timer& t : timers_) {
    if (t.handler == handler) return kResultFalse;
  }
  handler->addRef();
  timers_.push_back({handler, milliseconds, now() + static_cast<std::int64_t>(milliseconds)});
  return kResultTrue;
}

tresult PLUGIN_API PollRunLoop::unregisterTimer(ITimerHandler* handler) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->handler != handler) continue;
    ITimerHandler* gone = it->handler;
    timers_.erase(it);
    gone->release();
    return kResultTrue;
  }
  return kResultFalse;
}

std::int64_t PollRunLoop::now() const {
  if (clock_ != nullptr) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int PollRunLoop::fireDueTimers() {
  int calls = 0;
  const std::int64_t at = now();
  // A handler may register or unregister timers (its own too) while called:
  // work from a copy and check each is still there.
  std::vector<ITimerHandler*> due;
  for (Timer& t : timers_) {
    if (t.due > at) continue;
    due.push_back(t.handler);
    // The next period from the one that was due; a loop that fell behind
    // skips what it missed instead of firing in a burst.
    t.due += static_cast<std::int64_t>(t.interval);
    if (t.due <= at) t.due = at + static_cast<std::int64_t>(t.interval);
  }
  for (ITimerHandler* handler : due) {
    const bool registered =
        std::any_of(timers_.begin(), timers_.end(), [handler](const Timer& t) { return t.handler == handler; });
    if (!registered) continue;
    handler->addRef();
    handler->onTimer();
    handler->release();
    ++calls;
  }
  return calls;
}

int PollRunLoop::runOnce(int timeout_ms) {
  std::int64_t wait = std::max(timeout_ms, 0);
  const std::int64_t at = now();
  for (const Timer& t : timers_) wait = std::min(wait, std::max<std::int64_t>(t.due - at, 0));
  std::vector<pollfd> fds;
  fds.reserve(handlers_.size());
  for (const Handler& h : handlers_) fds.push_back({h.fd, POLLIN, 0});
  int calls = 0;
  const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait));
  if (ready > 0) {
    std::vector<Handler> readable;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents != 0) readable.push_back(handlers_[i]);
    }
    for (const Handler& r : readable) {
      const bool registered = std::any_of(handlers_.begin(), handlers_.end(), [&r](const Handler& h) {
        return h.handler == r.handler && h.fd == r.fd;
      });
      if (!registered) continue;
      r.handler->addRef();
      r.handler->onFDIsSet(r.fd);
      r.handler->release();
      ++calls;
    }
  }
  return calls + fireDueTimers();
}

void PollRunLoop::runFor(int milliseconds) {
  const std::int64_t end = now() + milliseconds;
  for (std::int64_t left = milliseconds; left > 0; left = end - now()) runOnce(static_cast<int>(left));
}

bool PollRunLoop::runUntil(const std::function<bool()>& done, int max_ms) {
  const std::int64_t end = now() + max_ms;
  while (!done()) {
    if (now() > end) return false;
    runOnce(5);
  }
  return true;
}

}  // namespace Linux
}  // namespace Steinberg
