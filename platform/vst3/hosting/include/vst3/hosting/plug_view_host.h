#pragma once
// The part of a host's window that is the same on every platform: a view is
// attached in the order hosts use (isPlatformTypeSupported, setFrame,
// attached; the frame taken back when the view refuses) and taken out again
// (setFrame(null), removed). The window sizes itself to the view first. A
// view's request for another size is answered as hosts answer it.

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

  // A view's resizeView: the size its constraint allows (the asked one where
  // it gives none) goes to resize_window(width, height), and the view hears it
  // by onSize from inside the request where its own size differs.
  // kInvalidArgument without a view or a size.
  template <typename ResizeWindow>
  static tresult answerResize(IPlugView* view, ViewRect* size, ResizeWindow&& resize_window) {
    if (view == nullptr || size == nullptr) return kInvalidArgument;
    ViewRect wanted = *size;
    if (view->checkSizeConstraint(&wanted) != kResultOk) wanted = *size;
    resize_window(wanted.getWidth(), wanted.getHeight());
    ViewRect current;
    view->getSize(&current);
    if (current.getWidth() != wanted.getWidth() || current.getHeight() != wanted.getHeight()) view->onSize(&wanted);
    return kResultTrue;
  }

 private:
  IPlugView* view_ = nullptr;
};

}  // namespace Steinberg
