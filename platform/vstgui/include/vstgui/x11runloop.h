// VSTGUI stand-in: the run loop a frame and its timers live on under X11.
// A plug-in's view has no event loop of its own on Linux: the host's loop
// watches the X connection's descriptor and runs the timers. The editor
// hands the frame a run loop through the frame configuration.
#pragma once

#include "vstgui/vstguibase.h"

namespace VSTGUI {

// What a platform needs to open a frame, besides the parent window.
class IPlatformFrameConfig {
 public:
  virtual ~IPlatformFrameConfig() = default;
};

namespace X11 {

class IEventHandler {
 public:
  virtual ~IEventHandler() = default;
  // The descriptor it was registered with is readable.
  virtual void onEvent() = 0;
};

class ITimerHandler {
 public:
  virtual ~ITimerHandler() = default;
  virtual void onTimer() = 0;
};

// Counted: the frame and the timers keep it while they are registered.
class IRunLoop : public CBaseObject {
 public:
  virtual bool registerEventHandler(int fd, IEventHandler* handler) = 0;
  virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
  virtual bool registerTimer(uint32 interval_ms, ITimerHandler* handler) = 0;
  virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

struct FrameConfig : IPlatformFrameConfig {
  IRunLoop* run_loop = nullptr;  // not owned
};

}  // namespace X11
}  // namespace VSTGUI
