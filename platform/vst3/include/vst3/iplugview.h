#pragma once
// The editor view a plug-in hands to its host, and the host's frame around it.

#include "vst3/funknown.h"

namespace Steinberg {

// A view rectangle in pixels (16 bytes on every platform).
struct ViewRect {
  ViewRect(int32 l = 0, int32 t = 0, int32 r = 0, int32 b = 0) : left(l), top(t), right(r), bottom(b) {}

  int32 left;
  int32 top;
  int32 right;
  int32 bottom;

  int32 getWidth() const { return right - left; }
  int32 getHeight() const { return bottom - top; }
};
static_assert(sizeof(ViewRect) == 16);

// Platform window types a host passes to attached.
static const FIDString kPlatformTypeHWND = "HWND";
static const FIDString kPlatformTypeHIView = "HIView";
static const FIDString kPlatformTypeNSView = "NSView";
static const FIDString kPlatformTypeUIView = "UIView";
static const FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  virtual tresult PLUGIN_API isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult PLUGIN_API attached(void* parent, FIDString type) = 0;
  virtual tresult PLUGIN_API removed() = 0;
  virtual tresult PLUGIN_API onWheel(float distance) = 0;
  virtual tresult PLUGIN_API onKeyDown(char16 key, int16 key_code, int16 modifiers) = 0;
  virtual tresult PLUGIN_API onKeyUp(char16 key, int16 key_code, int16 modifiers) = 0;
  virtual tresult PLUGIN_API getSize(ViewRect* size) = 0;
  virtual tresult PLUGIN_API onSize(ViewRect* new_size) = 0;
  virtual tresult PLUGIN_API onFocus(TBool state) = 0;
  virtual tresult PLUGIN_API setFrame(IPlugFrame* frame) = 0;
  virtual tresult PLUGIN_API canResize() = 0;
  virtual tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) = 0;

  static constexpr FUID iid{0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29};
};

// The host's side: the plug-in asks it to resize the view.
class IPlugFrame : public FUnknown {
 public:
  virtual tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* new_size) = 0;

  static constexpr FUID iid{0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3};
};

namespace Linux {

using TimerInterval = uint64;
using FileDescriptor = int;

// Called by the host's run loop when a registered descriptor is readable.
class IEventHandler : public FUnknown {
 public:
  virtual void PLUGIN_API onFDIsSet(FileDescriptor fd) = 0;

  static constexpr FUID iid{0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983};
};

// Called by the host's run loop when a registered timer is due.
class ITimerHandler : public FUnknown {
 public:
  virtual void PLUGIN_API onTimer() = 0;

  static constexpr FUID iid{0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9};
};

// The host's user-interface loop on Linux, offered through the plug frame
// (and the factory's host context): a plug-in view has no loop of its own.
class IRunLoop : public FUnknown {
 public:
  virtual tresult PLUGIN_API registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult PLUGIN_API unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult PLUGIN_API registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult PLUGIN_API unregisterTimer(ITimerHandler* handler) = 0;

  static constexpr FUID iid{0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389};
};

}  // namespace Linux
}  // namespace Steinberg
