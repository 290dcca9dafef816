// VSTGUI stand-in: the link from a frame back to the editor that made it.
#pragma once

#include "vstgui/vstguibase.h"

namespace VSTGUI {

class CFrame;

class VSTGUIEditorInterface {
 public:
  virtual ~VSTGUIEditorInterface() = default;
  virtual CFrame* getFrame() const { return frame_; }
  virtual void beginEdit(int32 /*index*/) {}
  virtual void endEdit(int32 /*index*/) {}

 protected:
  CFrame* frame_ = nullptr;  // set by the editor while its frame is open
};

}  // namespace VSTGUI
