// The module's editor as a host opens it (the controller's createView, then
// attached to a parent), with no real window: the module's frame draws off
// screen. Removed and released when it goes, if nobody closed it before.
#pragma once

#include <string>

#include "editor/offscreen_editor.h"
#include "vst3/iplugview.h"
#include "vst3/ivsteditcontroller.h"

namespace orvanto::host {

struct OffscreenEditor {
  Steinberg::IPlugView* view = nullptr;
  orvanto::IOffscreenEditor* editor = nullptr;
  int parent = 0;  // stands for the host's window

  OffscreenEditor() = default;
  OffscreenEditor(const OffscreenEditor&) = delete;
  OffscreenEditor& operator=(const OffscreenEditor&) = delete;
  ~OffscreenEditor() { Close(); }

  bool Open(Steinberg::Vst::IEditController& controller);
  bool IsOpen() const { return view != nullptr; }
  void Close();
  // Lets the chart worker take the last frames and ticks once more so the
  // editor shows them, then writes the picture.
  bool Save(const std::string& png_path);
  // Save, then Close.
  bool SaveAndClose(const std::string& png_path);
};

}  // namespace orvanto::host
