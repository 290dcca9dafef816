// A path of straight and Bezier segments stroked with one pen (the frame line
// under the title, a separator). Takes no mouse events.
#pragma once

#include <string>

#include <picojson.h>

#include "halvex/vst/gui/drawable.h"
#include "halvex/vst/gui/properties.h"
#include "vstgui/cview.h"

namespace halvex::vst {

class HXLine : public VSTGUI::CView, public IDrawable {
 public:
  explicit HXLine(const VSTGUI::CPoint& origin);
  ~HXLine() override;

  void draw(VSTGUI::CDrawContext* context) override;
  void setProperty(const std::string& name, const picojson::value& value) override;
  void drawGraphics(Gdiplus::Graphics& graphics) override;

  // The view covers the origin and every point of the path, 8 pixels more on
  // each side whatever the pen width.
  void updateLayout();

  const std::vector<PathPrimitive>& path() const { return path_.get(); }

 private:
  ArrayProperty<PathPrimitiveProperty> path_;
  ColorProperty color_;
  DoubleProperty line_width_;
  PropertyMap properties_;
};

}  // namespace halvex::vst
