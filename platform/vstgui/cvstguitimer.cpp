#include "vstgui/cvstguitimer.h"

namespace VSTGUI {

IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32 fire_time, bool do_start)
    : target_(target), fire_time_(fire_time) {
  if (do_start) start();
}

CVSTGUITimer::~CVSTGUITimer() { stop(); }

bool CVSTGUITimer::start() {
  if (running_ || target_ == nullptr || fire_time_ == 0) return false;
  running_ = true;
  return true;
}

bool CVSTGUITimer::stop() {
  if (!running_) return false;
  running_ = false;
  return true;
}

bool CVSTGUITimer::setFireTime(uint32 fire_time) {
  if (fire_time == 0) return false;
  fire_time_ = fire_time;
  return true;
}

CMessageResult CVSTGUITimer::fire() {
  if (!running_ || target_ == nullptr) return kMessageUnknown;
  return target_->notify(this, kMsgTimer);
}

}  // namespace VSTGUI
