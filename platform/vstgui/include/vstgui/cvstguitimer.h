// VSTGUI stand-in: a user-interface timer that sends kMsgTimer to its target.
// There is no event loop behind it here: whoever drives the user interface
// (a window, a tool, a test) calls fire while it runs.
#pragma once

#include "vstgui/vstguibase.h"

namespace VSTGUI {

class CVSTGUITimer : public CBaseObject {
 public:
  // Compared by identity, as VSTGUI's message strings are.
  static IdStringPtr kMsgTimer;

  CVSTGUITimer(CBaseObject* target, uint32 fire_time = 100, bool do_start = false);
  ~CVSTGUITimer() override;

  bool start();
  bool stop();
  bool isRunning() const { return running_; }
  bool setFireTime(uint32 fire_time);
  uint32 getFireTime() const { return fire_time_; }
  CBaseObject* getTarget() const { return target_; }

  // One period has passed: notifies the target while running. Returns the
  // target's answer, or kMessageUnknown when stopped.
  CMessageResult fire();

 private:
  CBaseObject* target_;  // not owned
  uint32 fire_time_;
  bool running_ = false;
};

}  // namespace VSTGUI
