#include "halvex/vst/gui/hx_text.h"

#include "halvex/hidden.h"
#include "halvex/text_conversion.h"
#include "halvex/vst/gui/resource_cache.h"

namespace halvex::vst {
namespace {

constexpr LANGID kNeutralLanguage = 0;

}  // namespace

TextExtent MeasureText(const std::string& text, const Gdiplus::Font& font) {
  Gdiplus::Bitmap scratch(1, 1, PixelFormat32bppPARGB);
  Gdiplus::Graphics graphics(&scratch);
  const std::wstring wide = Utf8ToWide(text);
  Gdiplus::RectF box;
  graphics.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(0, 0), &box);
  return TextExtent{box.Width, box.Height};
}

double AlignmentFactor(Gdiplus::StringAlignment alignment) {
  switch (alignment) {
    case Gdiplus::StringAlignmentNear:
      return 0.0;
    case Gdiplus::StringAlignmentCenter:
      return -0.5;
    default:
      return -1.0;
  }
}

double SpacedCharacterX(double x, int n, int i, double factor, double spacing) {
  return ((n - 1) * factor + i) * spacing + x;
}

HXText::HXText(const VSTGUI::CPoint& position, ResourceCache* resources)
    : VSTGUI::CView(VSTGUI::CRect(position.x, position.y, position.x + 8, position.y + 8)), resources_(resources) {
  setMouseableArea(VSTGUI::CRect(0, 0, 0, 0));
  alignment_.set(Gdiplus::StringAlignmentCenter);
  line_alignment_.set(Gdiplus::StringAlignmentCenter);
  // Set before any listener, so the first layout already has a font.
  const std::string default_font = HX_TEXT("Courier Prime Code.ttf");
  font_name_.set(default_font);
  font_size_.set(9);

  const auto layout = [this] { updateLayout(); };  // HXTextLayoutListener
  position_.addListener(layout);
  position_.set(position);
  properties_[HX_TEXT("position")] = &position_;

  text_.addListener(layout);
  text_.set(std::string());
  properties_[HX_TEXT("text")] = &text_;

  font_name_.addListener(layout);
  font_name_.set(default_font);
  properties_[HX_TEXT("font_name")] = &font_name_;

  font_size_.addListener(layout);
  font_size_.set(9);
  properties_[HX_TEXT("font_size")] = &font_size_;

  color_.addListener(layout);
  color_.set(Gdiplus::Color(255, 0, 0, 0));
  properties_[HX_TEXT("color")] = &color_;

  alignment_.addListener(layout);
  alignment_.set(Gdiplus::StringAlignmentCenter);
  properties_[HX_TEXT("alignment")] = &alignment_;

  line_alignment_.addListener(layout);
  line_alignment_.set(Gdiplus::StringAlignmentCenter);
  properties_[HX_TEXT("line_alignment")] = &line_alignment_;

  letter_spacing_.addListener(layout);
  letter_spacing_.set(0.0);
  properties_[HX_TEXT("letter_spacing")] = &letter_spacing_;
}

HXText::~HXText() {
  brush_.reset();
  string_format_.reset();
  font_.reset();
}

void HXText::updateLayout() {
  ++layout_count_;
  std::shared_ptr<Gdiplus::FontFamily> family;
  if (resources_ != nullptr) family = resources_->getFontFamily(font_name_.get());
  const auto size = static_cast<Gdiplus::REAL>(font_size_.get());
  if (family) {
    font_ = std::make_unique<Gdiplus::Font>(family.get(), size, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
  } else {
    // An installed family of that name, else GDI+'s generic sans-serif.
    const std::wstring name = Utf8ToWide(font_name_.get());
    font_ = std::make_unique<Gdiplus::Font>(name.c_str(), size, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    // Windows' GDI+ gives an unusable font for an unknown name instead.
    if (font_->GetLastStatus() != Gdiplus::Ok) {
      font_ = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), size,
                                              Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    }
  }
  string_format_.reset();
  brush_.reset();
  wide_text_ = Utf8ToWide(text_.get());

  const TextExtent extent = MeasureText(text_.get(), *font_);
  float width = extent.width;
  if (letter_spacing_.get() != 0) {
    width = static_cast<float>(extent.width + static_cast<double>(text_.get().size()) * letter_spacing_.get());
  }
  const double fx = AlignmentFactor(alignment_.get());
  const double fy = AlignmentFactor(line_alignment_.get());
  const VSTGUI::CPoint& p = position_.get();
  const VSTGUI::CRect rect(p.x + fx * width, p.y + fy * extent.height, p.x + (fx + 1) * width,
                           p.y + (fy + 1) * extent.height);
  invalid();
  setViewSize(rect, true);
}

void HXText::draw(VSTGUI::CDrawContext* context) { DrawWidget(*this, *this, context); }

void HXText::setProperty(const std::string& name, const picojson::value& value) {
  SetWidgetProperty(*this, properties_, name, value);
}

void HXText::drawGraphics(Gdiplus::Graphics& graphics) {
  if (!string_format_) {
    string_format_ = std::make_unique<Gdiplus::StringFormat>(0, kNeutralLanguage);
    string_format_->SetAlignment(alignment_.get());
    string_format_->SetLineAlignment(line_alignment_.get());
  }
  if (!brush_) brush_ = std::make_unique<Gdiplus::SolidBrush>(color_.get());
  if (!font_ || !brush_ || !string_format_) return;

  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  const VSTGUI::CPoint& p = position_.get();
  const double spacing = letter_spacing_.get();
  if (spacing == 0) {
    graphics.DrawString(wide_text_.c_str(), static_cast<INT>(wide_text_.size()), font_.get(),
                        Gdiplus::PointF(static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y)),
                        string_format_.get(), brush_.get());
    return;
  }
  const int n = static_cast<int>(wide_text_.size());
  const double fx = AlignmentFactor(alignment_.get());
  for (int i = 0; i < n; ++i) {
    const Gdiplus::PointF at(static_cast<Gdiplus::REAL>(SpacedCharacterX(p.x, n, i, fx, spacing)),
                             static_cast<Gdiplus::REAL>(p.y));
    graphics.DrawString(&wide_text_[static_cast<std::size_t>(i)], 1, font_.get(), at, string_format_.get(),
                        brush_.get());
  }
}

}  // namespace halvex::vst
