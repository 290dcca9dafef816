// The editor's timers on Windows: SetTimer timers of a message-only window of
// ours, made with the first timer and destroyed with the last, so that they
// fire on the thread that started them while it dispatches messages.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "vstgui/win32frame.h"
#include "win32_window.h"

namespace VSTGUI {
namespace Win32 {
namespace {

class TimerLoop : public X11::IRunLoop, private WindowTarget {
 public:
  ~TimerLoop() override {
    for (const Timer& timer : timers_) KillTimer(window_, timer.id);
    timers_.clear();
    destroyWindow();
  }

  // No descriptors on Windows.
  bool registerEventHandler(int /*fd*/, X11::IEventHandler* /*handler*/) override { return false; }
  bool unregisterEventHandler(X11::IEventHandler* /*handler*/) override { return false; }

  bool registerTimer(uint32 interval_ms, X11::ITimerHandler* handler) override {
    if (handler == nullptr || interval_ms == 0) return false;
    if (window_ == nullptr) window_ = CreateModuleWindow(0, HWND_MESSAGE, 0, 0, this);
    if (window_ == nullptr) return false;
    const UINT_PTR id = next_id_++;
    if (SetTimer(window_, id, interval_ms, nullptr) == 0) {
      if (timers_.empty()) destroyWindow();
      return false;
    }
    timers_.push_back({id, handler});
    return true;
  }

  bool unregisterTimer(X11::ITimerHandler* handler) override {
    const auto it = std::find_if(timers_.begin(), timers_.end(), [handler](const Timer& t) { return t.handler == handler; });
    if (it == timers_.end()) return false;
    if (window_ != nullptr) KillTimer(window_, it->id);
    timers_.erase(it);
    if (timers_.empty()) destroyWindow();
    return true;
  }

 private:
  struct Timer {
    UINT_PTR id;
    X11::ITimerHandler* handler;
  };

  LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wparam, lparam);
    // Looked up by id each time: a handler may unregister itself or others
    // while it is told, and a WM_TIMER already queued for a killed timer
    // finds nothing.
    const auto it =
        std::find_if(timers_.begin(), timers_.end(), [wparam](const Timer& t) { return t.id == wparam; });
    if (it != timers_.end()) {
      // The loop itself may be let go by what the timer does.
      remember();
      it->handler->onTimer();
      forget();
    }
    return 0;
  }

  void windowDestroyed(HWND window) override {
    if (window == window_) window_ = nullptr;
  }

  void destroyWindow() {
    HWND window = window_;
    window_ = nullptr;
    if (window != nullptr) DestroyModuleWindow(window);
  }

  HWND window_ = nullptr;
  UINT_PTR next_id_ = 1;
  std::vector<Timer> timers_;
};

}  // namespace

X11::IRunLoop* MakeTimerLoop() { return new TimerLoop; }

}  // namespace Win32
}  // namespace VSTGUI
