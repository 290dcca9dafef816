// VSTGUI stand-in: the link from a frame back to the editor that made it.
#pragma once

#include "vstgui/crect.h"
#include "vstgui/vstguibase.h"
#include "vstgui/x11runloop.h"

namespace VSTGUI {

class CFrame;

class VSTGUIEditorInterface {
 public:
  virtual ~VSTGUIEditorInterface() = default;
  virtual CFrame* getFrame() const { return frame_; }
  virtual void beginEdit(int32 /*index*/) {}
  virtual void endEdit(int32 /*index*/) {}
  // The frame asks before it changes its size; false keeps the old size.
  virtual bool beforeSizeChange(const CRect& /*new_size*/, const CRect& /*old_size*/) { return true; }
  // What the platform needs to open the frame in a host's window (the run
  // loop under X11); null opens it off screen.
  virtual IPlatformFrameConfig* getPlatformFrameConfig() { return nullptr; }

 protected:
  CFrame* frame_ = nullptr;  // set by the editor while its frame is open
};

}  // namespace VSTGUI
