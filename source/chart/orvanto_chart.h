// The editor's chart view: the chart worker's image over a grid of level rows
// and frequency lines, brightened by a square root, with the tracks' curves
// drawn on top as thin lines. It only lays out, composes and draws; the
// editor's refresh replaces layer, curves, colours and smoothing and then
// invalidates the view. [ui]
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <picojson.h>

#include "chart/channel_color.h"
#include "chart/curve_point.h"
#include "halvex/vst/gui/drawable.h"
#include "halvex/vst/gui/float_rgba_image.h"
#include "halvex/vst/gui/properties.h"
#include "vstgui/cview.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
class GraphicsPath;
class PointF;
}  // namespace Gdiplus

namespace halvex::vst {

class ResourceCache;

class OrvantoChart : public VSTGUI::CView, public IDrawable {
 public:
  // The image to show, premultiplied floats of the plot's size (the chart
  // state's canvas); empty until the first refresh.
  FloatRgbaImage layer;
  // One point list per track: x = log10 of the frequency in Hz, y = dB.
  std::vector<orvanto::Curve> curves;
  // One colour per curve (A, R, G, B).
  std::vector<orvanto::ArgbBytes> colours;
  // True: shape-preserving (PCHIP) smoothing; false: the smooth spline.
  bool smoothing = false;

  // The view starts at origin (8 by 8 pixels) until its properties place it;
  // resources gives the label font and must outlive the view.
  OrvantoChart(const VSTGUI::CPoint& origin, ResourceCache* resources);
  ~OrvantoChart() override;
  OrvantoChart(const OrvantoChart&) = delete;
  OrvantoChart& operator=(const OrvantoChart&) = delete;

  void draw(VSTGUI::CDrawContext* context) override;
  void setProperty(const std::string& name, const picojson::value& value) override;

  void drawGraphics(Gdiplus::Graphics& graphics) override;

  // A curve in (log10 Hz, dB) -> the GDI+ Bezier list (3n + 1 points for
  // n + 1 points) in pixels relative to the plot's top left corner: 50 Hz to
  // 20 kHz over the plot's width, 6 dB a grid row. One point gives itself.
  orvanto::Curve curveToBezier(const orvanto::Curve& curve) const;

  // Frame, grid rows and frequency lines with their labels, in plot
  // coordinates (0, 0 = the plot's top left corner), on any graphics.
  void drawBackground(Gdiplus::Graphics& graphics, float w, float h, std::int32_t line_count, float line_margin);

  // The plot's size in pixels: chart_width by (line_count - 1) * line_margin.
  double plotWidth() const { return chart_width_.get(); }
  double plotHeight() const { return (line_count_.get() - 1.0) * line_margin_.get(); }
  // The plot's top left corner in the parent's coordinates.
  const VSTGUI::CPoint& leftTop() const { return left_top_.get(); }
  double lineMargin() const { return line_margin_.get(); }
  std::int32_t lineCount() const { return line_count_.get(); }
  double colorScale() const { return color_scale_.get(); }
  double colorGamma() const { return color_gamma_.get(); }

  // Whether the cached background and the composite bitmap exist (they are
  // made on the first draw and again after the plot's size changes).
  bool hasBackgroundCache() const { return background_ != nullptr; }
  bool hasCompositeBitmap() const { return composite_ != nullptr; }

 private:
  // What the cached drawings depend on.
  struct CacheKey {
    float w = -1, h = -1;
    std::int32_t line_count = 0;
    float line_margin = 0;
    friend bool operator==(const CacheKey&, const CacheKey&) = default;
  };

  // Any property change: redraw, and the view follows the plot with room for
  // the frame and the labels.
  void updateLayout();
  // The frame, grid and labels on the target, from a drawing of them kept
  // until the layout changes (the same pixels as drawing them there, which
  // costs a full GDI+ drawing with text each time); the plot's part is left
  // out when the composite covers it.
  void drawFrame(Gdiplus::Graphics& graphics, const CacheKey& key, bool plot_covered);
  // The curves with a one-pixel pen in their colours, or (as_outlines) as
  // the filled outlines such a pen draws.
  void drawCurves(Gdiplus::Graphics& graphics, bool as_outlines);

  DoubleProperty line_margin_;
  DoubleProperty chart_width_;
  IntProperty line_count_;
  PointProperty left_top_;
  DoubleProperty color_gamma_;
  DoubleProperty color_scale_;
  PropertyMap properties_;

  ResourceCache* resources_;
  std::unique_ptr<FloatRgbaImage> background_;
  CacheKey background_key_;
  std::unique_ptr<Gdiplus::Bitmap> composite_;
  std::unique_ptr<Gdiplus::Bitmap> frame_;
  CacheKey frame_key_;
};

// Adds, as one figure to fill with the winding rule, the outline that a pen
// of the width with flat caps and mitred joins (GDI+'s default limit of 10,
// bevelled beyond) draws along the polyline.
void AddStrokeOutline(Gdiplus::GraphicsPath& path, const Gdiplus::PointF* points, std::size_t count, float width);

// Replaces the path's contents by a rectangle with rounded corners whose
// outline lies radius outside (x0, y0)-(x1, y1).
void AddRoundedRectangle(Gdiplus::GraphicsPath& path, float x0, float y0, float x1, float y1, float radius);

// One float of the composite: background + offset + sqrt(value * scale + 1e-37).
// ComposeLayer applies it to count floats of whole pixels (offset 1 on every
// fourth, alpha): four at a time by the processor's reciprocal square root
// estimate where there is one, else by the portable loop below it.
void ComposeLayer(const float* layer, const float* background, float* out, std::size_t count, float scale);
void ComposeLayerPortable(const float* layer, const float* background, float* out, std::size_t count,
                          float scale);
// ComposeLayer followed by the float images' clamping conversion to bytes
// (not below 1 is 255, 0 and below 0, else v * 255 truncated), in one pass.
void ComposeLayerToBytes(const float* layer, const float* background, std::uint8_t* out, std::size_t count,
                         float scale);

}  // namespace halvex::vst
