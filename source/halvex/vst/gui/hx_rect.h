// A rectangle filled with a vertical two-colour gradient, with a hover flag
// and a mouse-down callback: the editor's background, the bars and markers of
// its channel rows and, transparent, the click areas of its track buttons.
#pragma once

#include <functional>
#include <string>

#include <picojson.h>

#include "halvex/vst/gui/drawable.h"
#include "halvex/vst/gui/properties.h"
#include "vstgui/cview.h"

namespace halvex::vst {

class HXRect : public VSTGUI::CView, public IDrawable {
 public:
  // Called on a press inside the mouseable area; assigned by the editor.
  std::function<void(VSTGUI::CPoint, VSTGUI::CButtonState)> mouse_down_callback_;

  HXRect();
  ~HXRect() override;

  void draw(VSTGUI::CDrawContext* context) override;
  VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
  VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
  VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
  void setProperty(const std::string& name, const picojson::value& value) override;

  void drawGraphics(Gdiplus::Graphics& graphics) override;

  void setRect(const VSTGUI::CRect& rect) { rect_.set(rect); }
  void setBeginColor(const Gdiplus::Color& color) { begin_color_.set(color); }
  void setEndColor(const Gdiplus::Color& color) { end_color_.set(color); }
  const VSTGUI::CRect& rect() const { return rect_.get(); }
  const Gdiplus::Color& beginColor() const { return begin_color_.get(); }
  const Gdiplus::Color& endColor() const { return end_color_.get(); }
  bool isHovered() const { return hovered_; }

 private:
  // Any change: the view follows the rectangle grown by 4 pixels, and the
  // mouse area is the mouseable rectangle as it stands.
  void updateLayout();

  RectProperty rect_;
  RectProperty mouseable_rect_;
  ColorProperty begin_color_;
  ColorProperty end_color_;
  PropertyMap properties_;
  bool hovered_ = false;
};

}  // namespace halvex::vst
