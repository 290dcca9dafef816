// The editor's rotary control: VSTGUI's knob for value, range and mouse, with
// its own GDI+ drawing (a ring of tick marks, a soft shadow, a textured disc
// under a sheen, and a glowing position line that turns with the value). The
// line and its glow are rendered once into a view-sized bitmap and drawn
// rotated on every redraw; only a layout change renders it again. The value
// can be quantised to a number of steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdiplus_api.h"
#include <picojson.h>

#include "halvex/vst/gui/drawable.h"
#include "halvex/vst/gui/properties.h"
#include "vstgui/cknob.h"

namespace halvex::vst {

class ResourceCache;

class MyKnob : public VSTGUI::CKnob, public IDrawable {
 public:
  struct TickMark {
    double width = 0;         // pen width, pixels
    double begin_radius = 0;  // where the mark starts, from the centre
    double end_radius = 0;    // where it ends
    Gdiplus::Color color{static_cast<Gdiplus::ARGB>(0)};

    bool operator==(const TickMark& other) const {
      return width == other.width && begin_radius == other.begin_radius && end_radius == other.end_radius &&
             color.GetValue() == other.color.GetValue();
    }
  };

  // {"width", "begin_radius", "end_radius", "color"}: members visited in name
  // order, unknown ones ignored, absent ones keep the value read into.
  class TickMarkProperty : public SimpleProperty<TickMark> {
   public:
    TickMarkProperty() = default;
    void setFromJson(const picojson::value& value) override;
  };

  MyKnob(const VSTGUI::CPoint& center, VSTGUI::IControlListener* listener, std::int32_t tag,
         ResourceCache* resources, std::int32_t steps);
  ~MyKnob() override;

  void draw(VSTGUI::CDrawContext* context) override;
  void setProperty(const std::string& name, const picojson::value& value) override;
  // Quantised to the steps (if any), then stored by the control.
  void setValue(float value) override;
  void drawGraphics(Gdiplus::Graphics& graphics) override;

  // Angles, mouse area and view from the properties; drops the rendered line.
  void updateLayout();

  std::int32_t getStepCount() const { return step_count_; }
  const std::vector<TickMark>& tickMarks() const { return tick_marks_.get(); }
  const VSTGUI::CPoint& center() const { return center_.get(); }
  // The rendered position line with its glow; null until the next draw.
  const Gdiplus::Bitmap* positionLineCache() const { return position_line_cache_.get(); }

 private:
  void renderPositionLine();

  DoubleProperty begin_angle_;
  DoubleProperty end_angle_;
  ArrayProperty<TickMarkProperty> tick_marks_;
  DoubleProperty main_circle_shadow_radius_;
  ColorProperty shadow_center_color_;
  ColorProperty shadow_surround_color_;
  DoubleProperty main_circle_radius_;
  ColorProperty main_circle_sheen_color_;
  DoubleProperty position_line_inner_radius_;
  DoubleProperty position_line_outer_radius_;
  DoubleProperty position_blur_range_;
  DoubleProperty position_blur_scale_;
  IntProperty position_blur_iteration_;
  ColorProperty position_line_color_;
  ColorProperty position_line_border_color_;
  DoubleProperty mouseable_radius_;
  DoubleProperty view_radius_;
  PointProperty center_;
  StringProperty image_name_;
  PropertyMap properties_;
  ResourceCache* resource_cache_;
  std::int32_t step_count_;
  std::unique_ptr<Gdiplus::Bitmap> position_line_cache_;
};

// The angle in radians of tick mark i of n between start and start + range:
// the first at the start, the last at the end; a single mark at the start.
float TickMarkAngle(float start, float range, int i, int n);

// The knob's value for x with the given number of steps (0: x unchanged),
// before the control clamps it.
float QuantizeKnobValue(float x, std::int32_t steps);

// A path gradient over the path: centre colour in the middle, one surround
// colour at the rim.
std::shared_ptr<Gdiplus::PathGradientBrush> MakePathGradientBrush(const Gdiplus::Color& center,
                                                                  const Gdiplus::Color& surround,
                                                                  const Gdiplus::GraphicsPath& path);
// Fills the ellipse in (x, y, w, h) with the image stretched over that box.
void FillEllipseWithImage(Gdiplus::Graphics& graphics, Gdiplus::Image& image, int x, int y, int w, int h);
// A stadium of width w around the segment p1 to p2.
void AddCapsulePath(Gdiplus::GraphicsPath& path, float w, const Gdiplus::PointF& p1, const Gdiplus::PointF& p2);

}  // namespace halvex::vst
