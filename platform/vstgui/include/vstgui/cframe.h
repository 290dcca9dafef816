// VSTGUI stand-in: the frame, the top view of an editor. What the frame needs
// of the operating system (a window, its redraws, the mouse position) goes
// through IPlatformFrame. The frame always draws into a PARGB bitmap through
// our GDI+ layer; opened with an X11 configuration (a run loop) it shows that
// bitmap in a child window of the host's and takes the window's input, else
// it stays off screen with mouse events injected by tests and tools.
#pragma once

#include <memory>
#include <string>

#include "vstgui/cviewcontainer.h"
#include "vstgui/vstguieditorinterface.h"

namespace Gdiplus {
class Bitmap;
}

namespace VSTGUI {

enum class PlatformType { kDefaultNative = 0, kHWND, kNSView, kX11EmbedWindowID };

class CFrame;

// The frame's platform part.
class IPlatformFrame {
 public:
  virtual ~IPlatformFrame() = default;
  virtual bool open(void* parent, PlatformType type) = 0;
  virtual void close() = 0;
  virtual void setSize(const CRect& size) = 0;
  // A part of the frame needs redrawing.
  virtual void invalidRect(const CRect& rect) = 0;
  // Redraws what was invalidated.
  virtual void idle() = 0;
  // Where mouse events were last seen (every platform's events and injected
  // ones report it here); false once the mouse left the frame.
  bool getCurrentMousePosition(CPoint& where) const {
    if (!has_mouse_position_) return false;
    where = mouse_position_;
    return true;
  }
  void setCurrentMousePosition(const CPoint& where) {
    mouse_position_ = where;
    has_mouse_position_ = true;
  }
  void forgetCurrentMousePosition() { has_mouse_position_ = false; }
  // The offscreen picture, when the platform draws into one; else null.
  virtual Gdiplus::Bitmap* getOffscreenBitmap() { return nullptr; }

 protected:
  CPoint mouse_position_;
  bool has_mouse_position_ = false;
};

// Makes the platform part for a frame opened in a parent window of the given
// type: an X11 child window when the configuration carries a run loop (and
// the build has X11), else the off-screen part.
std::unique_ptr<IPlatformFrame> MakePlatformFrame(CFrame& frame, PlatformType type, IPlatformFrameConfig* config);
std::unique_ptr<IPlatformFrame> MakeOffscreenPlatformFrame(CFrame& frame);
// Replaces MakePlatformFrame for frames opened from now on (tests that need
// no window); null restores it. Returns the previous maker.
using PlatformFrameMaker = std::unique_ptr<IPlatformFrame> (*)(CFrame&, PlatformType, IPlatformFrameConfig*);
PlatformFrameMaker SetPlatformFrameMaker(PlatformFrameMaker maker);

class CFrame : public CViewContainer {
 public:
  CFrame(const CRect& size, VSTGUIEditorInterface* editor);
  ~CFrame() override;

  // Opens the frame in the parent window. Without a configuration the
  // editor's is taken; with none the frame stays off screen and only records
  // the parent. False when the window could not be made (the frame stays
  // closed, off screen).
  bool open(void* parent, PlatformType type = PlatformType::kDefaultNative,
            IPlatformFrameConfig* config = nullptr);
  void close();
  bool isOpen() const { return open_; }
  void* getParentWindow() const { return parent_window_; }

  VSTGUIEditorInterface* getEditor() const { return editor_; }
  CFrame* getFrame() const override { return const_cast<CFrame*>(this); }
  // Resizes the frame (and its offscreen picture), keeping its origin. The
  // editor is asked first (the host may follow or refuse); false if refused.
  bool setSize(CCoord width, CCoord height);
  void setViewSize(const CRect& rect, bool invalid = true) override;

  void invalidRect(const CRect& rect) override;
  // Pending redraws.
  void idle();
  // The last mouse position the frame saw; false before any.
  bool getCurrentMouseLocation(CPoint& where) const;

  // Mouse events as the window delivers them, in frame pixels. They also keep
  // the mouse position and the entered/exited state of the views.
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
  // The mouse left the frame's window: the hovered view is exited and the
  // mouse position forgotten.
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
  // The view under the mouse that was last sent onMouseEntered; null for none.
  CView* getMouseOverView() const { return mouse_over_view_; }
  // A view leaves the frame's hierarchy.
  void onViewRemoved(CView* view);

  void drawRect(CDrawContext* context, const CRect& update_rect) override;

  IPlatformFrame* getPlatformFrame() const { return platform_frame_.get(); }
  // Draws the whole frame into the offscreen picture now; null when the
  // platform has none.
  Gdiplus::Bitmap* render();
  // Renders the frame and writes it as a PNG file; false on failure.
  bool saveAsPng(const std::string& path);

 private:
  void updateMouseOver(CPoint& where, const CButtonState& buttons);

  VSTGUIEditorInterface* editor_;
  std::unique_ptr<IPlatformFrame> platform_frame_;
  void* parent_window_ = nullptr;
  bool open_ = false;
  CView* mouse_over_view_ = nullptr;
};

}  // namespace VSTGUI
