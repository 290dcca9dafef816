// VSTGUI stand-in: a view holding child views, which it owns (one reference
// each, released when they are removed).
#pragma once

#include <vector>

#include "vstgui/cview.h"

namespace VSTGUI {

enum class GetViewOptions { kNone = 0, kDeep = 1 };

class CViewContainer : public CView {
 public:
  explicit CViewContainer(const CRect& size);
  ~CViewContainer() override;

  // Takes over the caller's reference.
  virtual bool addView(CView* view);
  // Releases the child's reference unless with_forget is false.
  virtual bool removeView(CView* view, bool with_forget = true);
  virtual bool removeAll(bool with_forget = true);
  int32 getNbViews() const { return static_cast<int32>(children_.size()); }
  CView* getView(int32 index) const;
  const std::vector<CView*>& getChildren() const { return children_; }

  void setBackgroundColor(const CColor& color);
  const CColor& getBackgroundColor() const { return background_color_; }

  // The top-most (last added) visible child whose view size holds the point;
  // with kDeep it descends into child containers.
  virtual CView* getViewAt(const CPoint& where, GetViewOptions options = GetViewOptions::kNone) const;
  // The top-most visible, mouse-enabled view whose mouseable area holds the
  // point, descending into child containers; null when none.
  virtual CView* getMouseViewAt(const CPoint& where) const;

  void draw(CDrawContext* context) override;
  void drawRect(CDrawContext* context, const CRect& update_rect) override;

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseCancel() override;
  bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;


 protected:
  // Paints the background colour over the rectangle (frame pixels).
  virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);

 private:
  std::vector<CView*> children_;
  CColor background_color_{0, 0, 0, 0};
  CView* mouse_down_view_ = nullptr;
};

}  // namespace VSTGUI
