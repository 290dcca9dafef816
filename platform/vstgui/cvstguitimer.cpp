#include "vstgui/cvstguitimer.h"

namespace VSTGUI {

IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32 fire_time, bool do_start)
    : target_(target), fire_time_(fire_time) {
  if (do_start) start();
}

CVSTGUITimer::~CVSTGUITimer() {
  stop();
  setRunLoop(nullptr);
}

bool CVSTGUITimer::start() {
  if (running_ || target_ == nullptr || fire_time_ == 0) return false;
  if (run_loop_ != nullptr) {
    if (!run_loop_->registerTimer(fire_time_, this)) return false;
    registered_loop_ = run_loop_;
    registered_loop_->remember();
  }
  running_ = true;
  return true;
}

bool CVSTGUITimer::stop() {
  if (!running_) return false;
  running_ = false;
  if (registered_loop_ != nullptr) {
    X11::IRunLoop* loop = registered_loop_;
    registered_loop_ = nullptr;
    loop->unregisterTimer(this);
    loop->forget();
  }
  return true;
}

bool CVSTGUITimer::setFireTime(uint32 fire_time) {
  if (fire_time == 0) return false;
  if (fire_time == fire_time_) return true;
  fire_time_ = fire_time;
  if (running_ && registered_loop_ != nullptr) {
    // The loop takes the period at registration: register again.
    stop();
    start();
  }
  return true;
}

void CVSTGUITimer::setRunLoop(X11::IRunLoop* run_loop) {
  if (run_loop == run_loop_) return;
  if (run_loop != nullptr) run_loop->remember();
  if (run_loop_ != nullptr) run_loop_->forget();
  run_loop_ = run_loop;
}

CMessageResult CVSTGUITimer::fire() {
  if (!running_ || target_ == nullptr) return kMessageUnknown;
  return target_->notify(this, kMsgTimer);
}

void CVSTGUITimer::onTimer() {
  // The target may stop or release the timer while it is told.
  remember();
  fire();
  forget();
}

}  // namespace VSTGUI
