#pragma once
// The part of a host's window that is the same on every platform: a view is
// attached in the order hosts use (isPlatformTypeSupported, setFrame,
// attached; the frame taken back when the view refuses) and taken out again
// (setFrame(null), removed). The window sizes itself to the view first.

#include "vst3/iplugview.h"

namespace Steinberg {

class PlugViewHost {
 public:
  // kInvalidArgument without a view or with one held already; else the
  // attach's result. On success the view is held (one reference).
  tresult attach(IPlugView* view, IPlugFrame* frame, void* parent, FIDString type);
  // Takes the held view out and returns removed's result; kResultFalse
  // without one.
  tresult remove();
  bool holds() const { return view_ != nullptr; }

 private:
  IPlugView* view_ = nullptr;
};

}  // namespace Steinberg
