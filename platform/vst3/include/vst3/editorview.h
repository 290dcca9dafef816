#pragma once
// Plug-in side bases of an editor view: CPluginView keeps the rectangle, the
// parent window and the host's frame; EditorView ties the view to the edit
// controller that made it.

#include "vst3/fobject.h"
#include "vst3/iplugview.h"

namespace Steinberg {

class CPluginView : public FObject, public IPlugView {
 public:
  explicit CPluginView(const ViewRect* rect = nullptr);
  ~CPluginView() override;

  const ViewRect& getRect() const { return rect_; }
  void setRect(const ViewRect& rect) { rect_ = rect; }
  bool isAttached() const { return system_window_ != nullptr; }
  void* getSystemWindow() const { return system_window_; }
  IPlugFrame* getPlugFrame() const { return plug_frame_; }

  // Called when the view is placed into / taken out of its parent window.
  virtual void attachedToParent() {}
  virtual void removedFromParent() {}

  tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
  tresult PLUGIN_API attached(void* parent, FIDString type) override;
  tresult PLUGIN_API removed() override;
  tresult PLUGIN_API onWheel(float distance) override;
  tresult PLUGIN_API onKeyDown(char16 key, int16 key_code, int16 modifiers) override;
  tresult PLUGIN_API onKeyUp(char16 key, int16 key_code, int16 modifiers) override;
  tresult PLUGIN_API getSize(ViewRect* size) override;
  tresult PLUGIN_API onSize(ViewRect* new_size) override;
  tresult PLUGIN_API onFocus(TBool state) override;
  tresult PLUGIN_API setFrame(IPlugFrame* frame) override;
  tresult PLUGIN_API canResize() override;
  tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override;

  OBJ_METHODS(CPluginView, FObject)
  FUNKNOWN_METHODS(IPlugView, FObject)

 private:
  ViewRect rect_;
  void* system_window_ = nullptr;
  IPlugFrame* plug_frame_ = nullptr;  // the host's; not counted
};

namespace Vst {

class EditController;

// Holds a counted reference to its controller and tells it when the view is
// attached, removed and destroyed.
class EditorView : public CPluginView {
 public:
  explicit EditorView(EditController* controller, const ViewRect* size = nullptr);
  ~EditorView() override;

  EditController* getController() const { return controller_; }

  void attachedToParent() override;
  void removedFromParent() override;

  OBJ_METHODS(EditorView, CPluginView)

 private:
  EditController* controller_;
};

}  // namespace Vst
}  // namespace Steinberg
