#include "vst3/editorview.h"

#include "vst3/vsteditcontroller.h"

namespace Steinberg {

CPluginView::CPluginView(const ViewRect* rect) {
  if (rect != nullptr) rect_ = *rect;
}

CPluginView::~CPluginView() = default;

tresult PLUGIN_API CPluginView::isPlatformTypeSupported(FIDString /*type*/) { return kNotImplemented; }

tresult PLUGIN_API CPluginView::attached(void* parent, FIDString /*type*/) {
  system_window_ = parent;
  attachedToParent();
  return kResultOk;
}

tresult PLUGIN_API CPluginView::removed() {
  system_window_ = nullptr;
  removedFromParent();
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onWheel(float /*distance*/) { return kResultFalse; }
tresult PLUGIN_API CPluginView::onKeyDown(char16, int16, int16) { return kResultFalse; }
tresult PLUGIN_API CPluginView::onKeyUp(char16, int16, int16) { return kResultFalse; }

tresult PLUGIN_API CPluginView::getSize(ViewRect* size) {
  if (size == nullptr) return kInvalidArgument;
  *size = rect_;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onSize(ViewRect* new_size) {
  if (new_size != nullptr) rect_ = *new_size;
  return kResultTrue;
}

tresult PLUGIN_API CPluginView::onFocus(TBool /*state*/) { return kResultFalse; }

tresult PLUGIN_API CPluginView::setFrame(IPlugFrame* frame) {
  plug_frame_ = frame;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::canResize() { return kResultFalse; }
tresult PLUGIN_API CPluginView::checkSizeConstraint(ViewRect* /*rect*/) { return kResultFalse; }

namespace Vst {

EditorView::EditorView(EditController* controller, const ViewRect* size)
    : CPluginView(size), controller_(controller) {
  if (controller_ != nullptr) controller_->addRef();
}

EditorView::~EditorView() {
  if (controller_ != nullptr) {
    controller_->editorDestroyed(this);
    controller_->release();
  }
}

void EditorView::attachedToParent() {
  if (controller_ != nullptr) controller_->editorAttached(this);
}

void EditorView::removedFromParent() {
  if (controller_ != nullptr) controller_->editorRemoved(this);
}

}  // namespace Vst
}  // namespace Steinberg
