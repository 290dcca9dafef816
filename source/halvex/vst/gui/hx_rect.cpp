#include "halvex/vst/gui/hx_rect.h"

#include "gdiplus_api.h"

#include "halvex/hidden.h"

namespace halvex::vst {

HXRect::HXRect() : VSTGUI::CView(VSTGUI::CRect(0, 0, 8, 8)) {
  setMouseableArea(VSTGUI::CRect(0, 0, 0, 0));
  const auto layout = [this] { updateLayout(); };

  rect_.addListener(layout);
  rect_.set(VSTGUI::CRect(0, 0, 8, 8));
  properties_[HX_TEXT("size")] = &rect_;

  mouseable_rect_.addListener(layout);
  mouseable_rect_.set(VSTGUI::CRect(0, 0, 0, 0));
  properties_[HX_TEXT("mouseable_size")] = &mouseable_rect_;

  begin_color_.addListener(layout);
  begin_color_.set(Gdiplus::Color(0xff3c3c3c));
  properties_[HX_TEXT("begin_color")] = &begin_color_;

  end_color_.addListener(layout);
  end_color_.set(Gdiplus::Color(0xff282828));
  properties_[HX_TEXT("end_color")] = &end_color_;
}

HXRect::~HXRect() = default;

void HXRect::updateLayout() {
  invalid();
  const VSTGUI::CRect& r = rect_.get();
  setViewSize(VSTGUI::CRect(r.left - 4, r.top - 4, r.right + 4, r.bottom + 4), true);
  setMouseableArea(mouseable_rect_.get());
}

void HXRect::draw(VSTGUI::CDrawContext* context) { DrawWidget(*this, *this, context); }

void HXRect::setProperty(const std::string& name, const picojson::value& value) {
  SetWidgetProperty(*this, properties_, name, value);
}

void HXRect::drawGraphics(Gdiplus::Graphics& graphics) {
  const VSTGUI::CRect& r = rect_.get();
  const auto left = static_cast<Gdiplus::REAL>(r.left);
  const auto top = static_cast<Gdiplus::REAL>(r.top);
  const auto right = static_cast<Gdiplus::REAL>(r.right);
  const auto bottom = static_cast<Gdiplus::REAL>(r.bottom);
  // Tiling wrap, as the brush is made.
  Gdiplus::LinearGradientBrush brush(Gdiplus::PointF(left, top), Gdiplus::PointF(left, bottom), begin_color_.get(),
                                     end_color_.get());
  Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
  path.AddRectangle(Gdiplus::RectF(left, top, right - left, bottom - top));
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  graphics.FillPath(&brush, &path);
}

VSTGUI::CMouseEventResult HXRect::onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) {
  // A rectangle without a callback still takes the press; calling an empty
  // function would throw out of the host's mouse dispatch.
  if (mouse_down_callback_) mouse_down_callback_(VSTGUI::CPoint(where), VSTGUI::CButtonState(buttons));
  return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult HXRect::onMouseEntered(VSTGUI::CPoint& /*where*/, const VSTGUI::CButtonState& /*buttons*/) {
  hovered_ = true;
  return VSTGUI::kMouseEventNotHandled;
}

VSTGUI::CMouseEventResult HXRect::onMouseExited(VSTGUI::CPoint& /*where*/, const VSTGUI::CButtonState& /*buttons*/) {
  hovered_ = false;
  return VSTGUI::kMouseEventNotHandled;
}

}  // namespace halvex::vst
