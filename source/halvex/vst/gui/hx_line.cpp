#include "halvex/vst/gui/hx_line.h"

#include <algorithm>
#include <vector>

#include "gdiplus_api.h"

#include "halvex/hidden.h"

namespace halvex::vst {

HXLine::HXLine(const VSTGUI::CPoint& origin)
    : VSTGUI::CView(VSTGUI::CRect(origin.x, origin.y, origin.x + 8, origin.y + 8)) {
  setMouseableArea(VSTGUI::CRect(0, 0, 0, 0));
  const auto layout = [this] { updateLayout(); };

  path_.addListener(layout);
  path_.set({});
  properties_[HX_TEXT("path")] = &path_;

  color_.addListener(layout);
  color_.set(Gdiplus::Color(0xff000000));
  properties_[HX_TEXT("color")] = &color_;

  line_width_.addListener(layout);
  line_width_.set(1.0);
  properties_[HX_TEXT("line_width")] = &line_width_;
}

HXLine::~HXLine() = default;

void HXLine::updateLayout() {
  // The zero rectangle to start with keeps the origin inside the view.
  VSTGUI::CRect bounds(0, 0, 0, 0);
  for (const PathPrimitive& primitive : path_.get()) {
    VSTGUI::CRect box(0, 0, 0, 0);
    if (!primitive.points.empty()) {
      box = VSTGUI::CRect(1e100, 1e100, -1e100, -1e100);
      for (const VSTGUI::CPoint& p : primitive.points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
      }
    }
    bounds.left = std::min(bounds.left, box.left);
    bounds.top = std::min(bounds.top, box.top);
    bounds.right = std::max(bounds.right, box.right);
    bounds.bottom = std::max(bounds.bottom, box.bottom);
  }
  invalid();
  setViewSize(VSTGUI::CRect(bounds.left - 8, bounds.top - 8, bounds.right + 8, bounds.bottom + 8), true);
}

void HXLine::draw(VSTGUI::CDrawContext* context) { DrawWidget(*this, *this, context); }

void HXLine::setProperty(const std::string& name, const picojson::value& value) {
  SetWidgetProperty(*this, properties_, name, value);
}

void HXLine::drawGraphics(Gdiplus::Graphics& graphics) {
  Gdiplus::Pen pen(color_.get(), static_cast<Gdiplus::REAL>(line_width_.get()));
  Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
  std::vector<Gdiplus::PointF> points;
  for (const PathPrimitive& primitive : path_.get()) {
    points.clear();
    for (const VSTGUI::CPoint& p : primitive.points) {
      points.emplace_back(static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y));
    }
    const auto count = static_cast<INT>(points.size());
    // A primitive the path refuses (no points, a Bezier chain of the wrong
    // length) only leaves its status in the path; the others still draw.
    if (primitive.kind == PathPrimitive::kBezier) {
      path.AddBeziers(points.data(), count);
    } else {
      path.AddLines(points.data(), count);
    }
  }
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  graphics.DrawPath(&pen, &path);
}

}  // namespace halvex::vst
