// VSTGUI stand-in: a user-interface timer that sends kMsgTimer to its target.
// Given a run loop (the host's, under X11), a running timer is registered
// there and fires from it; without one nothing drives it but whoever calls
// fire (a tool, a test).
#pragma once

#include "vstgui/vstguibase.h"
#include "vstgui/x11runloop.h"

namespace VSTGUI {

class CVSTGUITimer : public CBaseObject, private X11::ITimerHandler {
 public:
  // Compared by identity, as VSTGUI's message strings are.
  static IdStringPtr kMsgTimer;

  CVSTGUITimer(CBaseObject* target, uint32 fire_time = 100, bool do_start = false);
  ~CVSTGUITimer() override;

  // False when already running, without a target, or when the run loop
  // refuses the timer.
  bool start();
  bool stop();
  bool isRunning() const { return running_; }
  bool setFireTime(uint32 fire_time);
  uint32 getFireTime() const { return fire_time_; }
  CBaseObject* getTarget() const { return target_; }

  // The loop that drives the timer from its next start on; null for none.
  // A running timer keeps the loop it was started on until it stops.
  void setRunLoop(X11::IRunLoop* run_loop);
  X11::IRunLoop* getRunLoop() const { return run_loop_; }

  // One period has passed: notifies the target while running. Returns the
  // target's answer, or kMessageUnknown when stopped.
  CMessageResult fire();

 private:
  void onTimer() override;

  CBaseObject* target_;  // not owned
  uint32 fire_time_;
  bool running_ = false;
  X11::IRunLoop* run_loop_ = nullptr;         // counted
  X11::IRunLoop* registered_loop_ = nullptr;  // counted while the timer runs on it
};

}  // namespace VSTGUI
