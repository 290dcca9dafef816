// One line of text drawn with GDI+ at a point, aligned around it in both
// directions, optionally spread one character at a time at a fixed pitch.
// The font comes from the resource cache when its name is that of a font
// file there, else from the installed fonts. Takes no mouse events.
#pragma once

#include <memory>
#include <string>

#include "gdiplus_api.h"
#include <picojson.h>

#include "halvex/vst/gui/drawable.h"
#include "halvex/vst/gui/properties.h"
#include "vstgui/cview.h"

namespace halvex::vst {

class ResourceCache;

// Width and height of the text's bounding box, in pixels.
struct TextExtent {
  float width = 0.f;
  float height = 0.f;
};

// Measures the whole text with the font on a 1 by 1 scratch bitmap.
TextExtent MeasureText(const std::string& text, const Gdiplus::Font& font);

// Alignment factor of a text box around its anchor: 0 near, -0.5 centre,
// -1 far (any other value).
double AlignmentFactor(Gdiplus::StringAlignment alignment);

// x of code unit i of a spaced text of n units anchored at x.
double SpacedCharacterX(double x, int n, int i, double factor, double spacing);

class HXText : public VSTGUI::CView, public IDrawable {
 public:
  HXText(const VSTGUI::CPoint& position, ResourceCache* resources);
  ~HXText() override;

  void draw(VSTGUI::CDrawContext* context) override;
  void setProperty(const std::string& name, const picojson::value& value) override;
  void drawGraphics(Gdiplus::Graphics& graphics) override;

  void setText(const std::string& text) { text_.set(text); }
  void setColor(const Gdiplus::Color& color) { color_.set(color); }
  const std::string& text() const { return text_.get(); }
  const Gdiplus::Color& color() const { return color_.get(); }

  // Rebuilds the font and the view's rectangle from the properties.
  void updateLayout();

  // The font of the current layout; null before the first.
  const Gdiplus::Font* font() const { return font_.get(); }
  // Number of layouts so far (each property change makes one).
  int layoutCount() const { return layout_count_; }

 private:
  PointProperty position_;
  StringProperty text_;
  StringProperty font_name_;
  IntProperty font_size_;
  ColorProperty color_;
  AlignmentProperty alignment_;
  AlignmentProperty line_alignment_;
  DoubleProperty letter_spacing_;
  PropertyMap properties_;

  std::unique_ptr<Gdiplus::Font> font_;
  std::unique_ptr<Gdiplus::StringFormat> string_format_;
  std::wstring wide_text_;
  std::unique_ptr<Gdiplus::SolidBrush> brush_;
  ResourceCache* resources_;
  int layout_count_ = 0;
};

}  // namespace halvex::vst
