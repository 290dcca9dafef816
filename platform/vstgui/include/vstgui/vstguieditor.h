// The VST 3 editor view on a VSTGUI frame: the host's attach and remove turn
// into open and close, with the user-interface timer running in between. On
// Linux the view lives on the host's run loop (from the plug frame, else the
// factory's host context): the frame's X connection and the timer are
// registered there while the view is attached. On Windows the frame is a
// child window of the host's HWND and the timer a SetTimer timer of a window
// of ours, both on the thread that attached the view.
#pragma once

#include "vst3/editorview.h"
#include "vstgui/cframe.h"
#include "vstgui/cvstguitimer.h"
#include "vstgui/x11runloop.h"

namespace Steinberg {
namespace Vst {

class VSTGUIEditor : public EditorView, public VSTGUI::VSTGUIEditorInterface, public VSTGUI::CBaseObject {
 public:
  explicit VSTGUIEditor(EditController* controller, const ViewRect* size = nullptr);
  ~VSTGUIEditor() override;

  // Builds and opens the frame in the parent window; true when it did.
  virtual bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& platform_type =
                                                  VSTGUI::PlatformType::kDefaultNative) = 0;
  virtual void PLUGIN_API close() = 0;

  // attached: an unsupported type, a second attach or (on Linux) a host
  // without a run loop get kResultFalse and change nothing. Else starts the
  // timer, opens, sizes the view to the frame and asks the host to follow,
  // then records the parent and tells the controller. A frame that could not
  // be shown in the parent is closed again: kResultFalse.
  tresult PLUGIN_API attached(void* parent, FIDString type) override;
  // removed: stops the timer, closes, tells the controller; kResultFalse when
  // not attached.
  tresult PLUGIN_API removed() override;
  // For tools that draw the editor without a window (no run loop, no X):
  // attached as a host attaches, but the frame stays off screen and the timer
  // is fired by the caller. Undone by removed.
  tresult attachedOffscreen(void* parent);
  tresult PLUGIN_API onSize(ViewRect* new_size) override;
  tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;

  // The frame's own resize goes to the host first (IPlugFrame::resizeView).
  bool beforeSizeChange(const VSTGUI::CRect& new_size, const VSTGUI::CRect& old_size) override;
  VSTGUI::IPlatformFrameConfig* getPlatformFrameConfig() override;

  // The timer's message lets the frame do its pending redraws.
  VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

  // One reference count for the whole object, the view's.
  void remember() override { EditorView::addRef(); }
  void forget() override { EditorView::release(); }

  VSTGUI::CVSTGUITimer* getTimer() const { return timer_; }

  OBJ_METHODS(VSTGUIEditor, EditorView)

 protected:
  VSTGUI::CVSTGUITimer* timer_;

 private:
  void releaseRunLoop();

  // While attached: the host's (Linux), our timer window's (Windows).
  VSTGUI::X11::IRunLoop* run_loop_ = nullptr;
  VSTGUI::X11::FrameConfig frame_config_;
  bool in_on_size_ = false;
};

}  // namespace Vst
}  // namespace Steinberg
