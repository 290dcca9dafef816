#include "host_editor.h"

#include <chrono>
#include <thread>

namespace orvanto::host {

bool OffscreenEditor::Open(Steinberg::Vst::IEditController& controller) {
  view = controller.createView(Steinberg::Vst::ViewType::kEditor);
  if (view == nullptr) return false;
  editor = dynamic_cast<orvanto::IOffscreenEditor*>(view);
  if (editor == nullptr || view->attached(&parent, Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultOk) {
    view->release();
    view = nullptr;
    editor = nullptr;
    return false;
  }
  return true;
}

void OffscreenEditor::Close() {
  if (view == nullptr) return;
  view->removed();
  view->release();
  view = nullptr;
  editor = nullptr;
}

bool OffscreenEditor::Save(const std::string& png_path) {
  if (view == nullptr) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  editor->fireTimer();
  return editor->savePicture(png_path.c_str());
}

bool OffscreenEditor::SaveAndClose(const std::string& png_path) {
  const bool saved = Save(png_path);
  Close();
  return saved;
}

}  // namespace orvanto::host
