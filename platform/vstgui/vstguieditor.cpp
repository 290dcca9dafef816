#include "vstgui/vstguieditor.h"

#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

VSTGUIEditor::VSTGUIEditor(EditController* controller, const ViewRect* size)
    : EditorView(controller, size), timer_(new VSTGUI::CVSTGUITimer(this, 100, false)) {}

VSTGUIEditor::~VSTGUIEditor() {
  timer_->stop();
  timer_->VSTGUI::CBaseObject::forget();
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type) {
#if SMTG_OS_WINDOWS
  const FIDString native = kPlatformTypeHWND;
#else
  const FIDString native = kPlatformTypeX11EmbedWindowID;
#endif
  if (type != nullptr && std::strcmp(type, native) == 0) return kResultTrue;
  return kInvalidArgument;
}

tresult PLUGIN_API VSTGUIEditor::attached(void* parent, FIDString type) {
  timer_->start();
  if (open(parent)) {
    if (frame_ != nullptr) {
      const VSTGUI::CRect& size = frame_->getViewSize();
      ViewRect rect(0, 0, static_cast<int32>(std::lround(size.getWidth())),
                    static_cast<int32>(std::lround(size.getHeight())));
      setRect(rect);
      if (getPlugFrame() != nullptr) getPlugFrame()->resizeView(this, &rect);
    }
  }
  return EditorView::attached(parent, type);
}

tresult PLUGIN_API VSTGUIEditor::removed() {
  timer_->stop();
  close();
  return EditorView::removed();
}

tresult PLUGIN_API VSTGUIEditor::onSize(ViewRect* new_size) {
  if (new_size != nullptr && frame_ != nullptr) {
    frame_->setSize(new_size->getWidth(), new_size->getHeight());
  }
  return EditorView::onSize(new_size);
}

VSTGUI::CMessageResult VSTGUIEditor::notify(VSTGUI::CBaseObject* /*sender*/, VSTGUI::IdStringPtr message) {
  if (message == VSTGUI::CVSTGUITimer::kMsgTimer) {
    if (frame_ != nullptr) frame_->idle();
    return VSTGUI::kMessageNotified;
  }
  return VSTGUI::kMessageUnknown;
}

}  // namespace Vst
}  // namespace Steinberg
