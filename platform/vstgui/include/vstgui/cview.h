// VSTGUI stand-in: the base view. Besides VSTGUI's own operations it carries
// the system's one addition, setting a named property from a JSON value.
#pragma once

#include <string>

#include <picojson.h>

#include "vstgui/cdrawcontext.h"
#include "vstgui/cpoint.h"
#include "vstgui/crect.h"
#include "vstgui/vstguibase.h"

namespace VSTGUI {

class CFrame;
class CViewContainer;

class CView : public CBaseObject {
 public:
  explicit CView(const CRect& size);
  ~CView() override;

  // Drawing. draw paints the whole view; the container calls drawRect with the
  // part that needs it.
  virtual void draw(CDrawContext* context);
  virtual void drawRect(CDrawContext* context, const CRect& update_rect);

  // Mouse. Points are in frame pixels. The frame only delivers events to a
  // view whose mouseable area holds the point.
  virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseCancel();
  virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
  virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
  // distance: wheel notches, positive away from the user. True when used.
  virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);

  // Geometry.
  virtual void setViewSize(const CRect& rect, bool invalid = true);
  const CRect& getViewSize() const { return size_; }
  CCoord getWidth() const { return size_.getWidth(); }
  CCoord getHeight() const { return size_.getHeight(); }
  virtual void setMouseableArea(const CRect& rect) { mouseable_area_ = rect; }
  const CRect& getMouseableArea() const { return mouseable_area_; }
  virtual void setVisible(bool state);
  bool isVisible() const { return visible_; }
  virtual void setMouseEnabled(bool state) { mouse_enabled_ = state; }
  bool getMouseEnabled() const { return mouse_enabled_; }

  // Redrawing: invalid marks the whole view, invalidRect a part of it, for the
  // next pending redraw of the frame.
  virtual void invalid();
  virtual void invalidRect(const CRect& rect);
  virtual void setDirty(bool state = true) { dirty_ = state; }
  bool isDirty() const { return dirty_; }

  // Background bitmaps (not owned): drawn by the views that ask for them.
  void setBackground(CBitmap* bitmap) { background_ = bitmap; }
  CBitmap* getBackground() const { return background_; }
  void setDisabledBackground(CBitmap* bitmap) { disabled_background_ = bitmap; }
  CBitmap* getDisabledBackground() const { return disabled_background_; }
  // The bitmap to draw: the disabled one while the mouse is disabled, if set.
  CBitmap* getDrawBackground() const;

  // Hierarchy.
  virtual bool attached(CView* parent);
  virtual bool removed(CView* parent);
  bool isAttached() const { return parent_ != nullptr; }
  CView* getParentView() const { return parent_; }
  virtual CFrame* getFrame() const;

  // Sets a property by name from the style sheet. The base view knows only
  // "size" [left, top, right, bottom]; any other name is an error.
  virtual void setProperty(const std::string& name, const picojson::value& value);

 private:
  CRect size_;
  CRect mouseable_area_;
  CView* parent_ = nullptr;
  CBitmap* background_ = nullptr;
  CBitmap* disabled_background_ = nullptr;
  bool visible_ = true;
  bool mouse_enabled_ = true;
  bool dirty_ = false;
};

}  // namespace VSTGUI
