// The VST 3 editor view on a VSTGUI frame: the host's attach and remove turn
// into open and close, with the user-interface timer running in between.
#pragma once

#include "vst3/editorview.h"
#include "vstgui/cframe.h"
#include "vstgui/cvstguitimer.h"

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

  // attached: starts the timer, opens, sizes the view to the frame and asks
  // the host to follow, then records the parent and tells the controller.
  tresult PLUGIN_API attached(void* parent, FIDString type) override;
  // removed: stops the timer, closes, tells the controller.
  tresult PLUGIN_API removed() override;
  tresult PLUGIN_API onSize(ViewRect* new_size) override;
  tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;

  // The timer's message lets the frame do its pending redraws.
  VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

  // One reference count for the whole object, the view's.
  void remember() override { EditorView::addRef(); }
  void forget() override { EditorView::release(); }

  VSTGUI::CVSTGUITimer* getTimer() const { return timer_; }

  OBJ_METHODS(VSTGUIEditor, EditorView)

 protected:
  VSTGUI::CVSTGUITimer* timer_;
};

}  // namespace Vst
}  // namespace Steinberg
