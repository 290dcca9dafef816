#include "vstgui/vstguieditor.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "vst3/iplugview.h"
#include "vst3/pluginfactory.h"
#if SMTG_OS_WINDOWS
#include "vstgui/win32frame.h"
#endif

namespace Steinberg {
namespace Vst {
namespace {

#if SMTG_OS_LINUX

// VSTGUI's run loop on the host's. Each registered VSTGUI handler gets a
// counted host-side handler; a host that keeps one after it was unregistered
// reaches nothing.
class HostRunLoop : public VSTGUI::X11::IRunLoop {
 public:
  explicit HostRunLoop(Linux::IRunLoop* host) : host_(host) {}
  ~HostRunLoop() override {
    while (!events_.empty()) unregisterEventHandler(events_.back()->target);
    while (!timers_.empty()) unregisterTimer(timers_.back()->target);
  }

  bool registerEventHandler(int fd, VSTGUI::X11::IEventHandler* handler) override {
    if (handler == nullptr) return false;
    auto* forward = new EventForward(handler);
    if (host_->registerEventHandler(forward, fd) != kResultTrue) {
      forward->release();
      return false;
    }
    events_.push_back(forward);
    return true;
  }
  bool unregisterEventHandler(VSTGUI::X11::IEventHandler* handler) override {
    return unregister(events_, handler, [this](EventForward* f) { host_->unregisterEventHandler(f); });
  }
  bool registerTimer(VSTGUI::uint32 interval_ms, VSTGUI::X11::ITimerHandler* handler) override {
    if (handler == nullptr) return false;
    auto* forward = new TimerForward(handler);
    if (host_->registerTimer(forward, interval_ms) != kResultTrue) {
      forward->release();
      return false;
    }
    timers_.push_back(forward);
    return true;
  }
  bool unregisterTimer(VSTGUI::X11::ITimerHandler* handler) override {
    return unregister(timers_, handler, [this](TimerForward* f) { host_->unregisterTimer(f); });
  }

 private:
  template <class Interface, class Target>
  class Forward : public Interface {
   public:
    explicit Forward(Target* t) : target(t) {}
    virtual ~Forward() = default;
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
      if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, Interface::iid, 16) == 0) {
        addRef();
        *obj = static_cast<Interface*>(this);
        return kResultOk;
      }
      *obj = nullptr;
      return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references_; }
    uint32 PLUGIN_API release() override {
      const uint32 left = --references_;
      if (left == 0) delete this;
      return left;
    }
    Target* target;  // null once unregistered

   private:
    uint32 references_ = 1;
  };

  class EventForward : public Forward<Linux::IEventHandler, VSTGUI::X11::IEventHandler> {
   public:
    using Forward::Forward;
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor /*fd*/) override {
      if (target == nullptr) return;
      addRef();
      target->onEvent();
      release();
    }
  };

  class TimerForward : public Forward<Linux::ITimerHandler, VSTGUI::X11::ITimerHandler> {
   public:
    using Forward::Forward;
    void PLUGIN_API onTimer() override {
      if (target == nullptr) return;
      addRef();
      target->onTimer();
      release();
    }
  };

  template <class F, class Target, class Unregister>
  static bool unregister(std::vector<F*>& list, Target* handler, Unregister host_unregister) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if ((*it)->target != handler) continue;
      F* forward = *it;
      list.erase(it);
      host_unregister(forward);
      forward->target = nullptr;
      forward->release();
      return true;
    }
    return false;
  }

  IPtr<Linux::IRunLoop> host_;
  std::vector<EventForward*> events_;
  std::vector<TimerForward*> timers_;
};

#endif

}  // namespace

VSTGUIEditor::VSTGUIEditor(EditController* controller, const ViewRect* size)
    : EditorView(controller, size), timer_(new VSTGUI::CVSTGUITimer(this, 100, false)) {}

VSTGUIEditor::~VSTGUIEditor() {
  timer_->stop();
  timer_->setRunLoop(nullptr);
  timer_->VSTGUI::CBaseObject::forget();
  releaseRunLoop();
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type) {
#if SMTG_OS_WINDOWS
  const FIDString native = kPlatformTypeHWND;
#else
  const FIDString native = kPlatformTypeX11EmbedWindowID;
#endif
  if (type != nullptr && std::strcmp(type, native) == 0) return kResultTrue;
  return kInvalidArgument;
}

tresult PLUGIN_API VSTGUIEditor::attached(void* parent, FIDString type) {
  if (isPlatformTypeSupported(type) != kResultTrue || isAttached() || parent == nullptr) return kResultFalse;
#if SMTG_OS_LINUX
  // No loop, no window: a Linux view must not block the host or run a
  // thread of its own.
  IPtr<Linux::IRunLoop> host_loop = FUnknownPtr<Linux::IRunLoop>(getPlugFrame());
  if (!host_loop) host_loop = CPluginFactory::hostRunLoop();
  if (!host_loop) return kResultFalse;
  releaseRunLoop();
  run_loop_ = new HostRunLoop(host_loop.get());
  frame_config_.run_loop = run_loop_;
  timer_->setRunLoop(run_loop_);
#elif SMTG_OS_WINDOWS
  // Our own timer window on the host's user-interface thread; the frame
  // opens in a child window of the parent.
  releaseRunLoop();
  run_loop_ = VSTGUI::Win32::MakeTimerLoop();
  frame_config_.run_loop = run_loop_;
  timer_->setRunLoop(run_loop_);
#endif
  timer_->start();
  const bool was_open = frame_ != nullptr && frame_->isOpen();
  if (open(parent)) {
    if (frame_ != nullptr) {
      const VSTGUI::CRect& size = frame_->getViewSize();
      ViewRect rect(0, 0, static_cast<int32>(std::lround(size.getWidth())),
                    static_cast<int32>(std::lround(size.getHeight())));
      setRect(rect);
      if (getPlugFrame() != nullptr) getPlugFrame()->resizeView(this, &rect);
    }
  }
  if (!was_open && (frame_ == nullptr || !frame_->isOpen())) {
    // Nothing to show (the parent is not a window, the display is gone).
    timer_->stop();
    close();
    timer_->setRunLoop(nullptr);
    releaseRunLoop();
    return kResultFalse;
  }
  return EditorView::attached(parent, type);
}

tresult VSTGUIEditor::attachedOffscreen(void* parent) {
  if (isAttached() || parent == nullptr) return kResultFalse;
  releaseRunLoop();
  timer_->setRunLoop(nullptr);
  timer_->start();
  if (open(parent) && frame_ != nullptr) {
    const VSTGUI::CRect& size = frame_->getViewSize();
    setRect(ViewRect(0, 0, static_cast<int32>(std::lround(size.getWidth())),
                     static_cast<int32>(std::lround(size.getHeight()))));
  }
  if (frame_ == nullptr) {
    timer_->stop();
    return kResultFalse;
  }
  return EditorView::attached(parent, kPlatformTypeX11EmbedWindowID);
}

tresult PLUGIN_API VSTGUIEditor::removed() {
  if (!isAttached()) return kResultFalse;
  timer_->stop();
  close();
  const tresult result = EditorView::removed();
  timer_->setRunLoop(nullptr);
  releaseRunLoop();
  return result;
}

void VSTGUIEditor::releaseRunLoop() {
  frame_config_.run_loop = nullptr;
  if (run_loop_ != nullptr) {
    VSTGUI::X11::IRunLoop* loop = run_loop_;
    run_loop_ = nullptr;
    loop->forget();
  }
}

VSTGUI::IPlatformFrameConfig* VSTGUIEditor::getPlatformFrameConfig() {
  return frame_config_.run_loop != nullptr ? &frame_config_ : nullptr;
}

tresult PLUGIN_API VSTGUIEditor::onSize(ViewRect* new_size) {
  if (new_size != nullptr && frame_ != nullptr) {
    in_on_size_ = true;
    frame_->setSize(new_size->getWidth(), new_size->getHeight());
    in_on_size_ = false;
  }
  return EditorView::onSize(new_size);
}

bool VSTGUIEditor::beforeSizeChange(const VSTGUI::CRect& new_size, const VSTGUI::CRect& /*old_size*/) {
  // The host's own resize, or nobody to ask.
  if (in_on_size_ || getPlugFrame() == nullptr || !isAttached()) return true;
  ViewRect rect(0, 0, static_cast<int32>(std::lround(new_size.getWidth())),
                static_cast<int32>(std::lround(new_size.getHeight())));
  if (getPlugFrame()->resizeView(this, &rect) != kResultTrue) return false;
  setRect(rect);
  return true;
}

VSTGUI::CMessageResult VSTGUIEditor::notify(VSTGUI::CBaseObject* /*sender*/, VSTGUI::IdStringPtr message) {
  if (message == VSTGUI::CVSTGUITimer::kMsgTimer) {
    if (frame_ != nullptr) frame_->idle();
    return VSTGUI::kMessageNotified;
  }
  return VSTGUI::kMessageUnknown;
}

}  // namespace Vst
}  // namespace Steinberg
