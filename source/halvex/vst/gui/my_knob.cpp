#include "halvex/vst/gui/my_knob.h"

#include <cmath>
#include <numbers>

#include "halvex/hidden.h"
#include "halvex/vst/gui/float_rgba_image.h"
#include "halvex/vst/gui/number_conversion.h"
#include "halvex/vst/gui/resource_cache.h"

namespace halvex::vst {

void MyKnob::TickMarkProperty::setFromJson(const picojson::value& value) {
  const picojson::object& members = value.get<picojson::object>();
  TickMark mark = get();
  for (const auto& [name, member] : members) {
    if (name == HX_TEXT("width")) {
      mark.width = ReadJsonNumber(member);
    } else if (name == HX_TEXT("begin_radius")) {
      mark.begin_radius = ReadJsonNumber(member);
    } else if (name == HX_TEXT("end_radius")) {
      mark.end_radius = ReadJsonNumber(member);
    } else if (name == HX_TEXT("color")) {
      mark.color = ReadJsonColor(member);
    }
  }
  set(mark);
}

float TickMarkAngle(float start, float range, int i, int n) {
  // One mark has no spread to divide (0 / 0): it stands at the start.
  if (n <= 1) return start;
  return static_cast<float>(start + static_cast<double>(i) / (n - 1) * range);
}

float QuantizeKnobValue(float x, std::int32_t steps) {
  if (steps == 0) return x;
  const float product = static_cast<float>(steps) * x;
  const double rounded = std::floor(static_cast<double>(product) + 0.5);
  return static_cast<float>(rounded / static_cast<float>(steps));
}

std::shared_ptr<Gdiplus::PathGradientBrush> MakePathGradientBrush(const Gdiplus::Color& center,
                                                                  const Gdiplus::Color& surround,
                                                                  const Gdiplus::GraphicsPath& path) {
  auto brush = std::make_shared<Gdiplus::PathGradientBrush>(&path);
  brush->SetCenterColor(center);
  Gdiplus::Color colors[1] = {surround};
  INT count = 1;
  brush->SetSurroundColors(colors, &count);
  return brush;
}

void FillEllipseWithImage(Gdiplus::Graphics& graphics, Gdiplus::Image& image, int x, int y, int w, int h) {
  const UINT image_width = image.GetWidth();
  const UINT image_height = image.GetHeight();
  if (image_width == 0 || image_height == 0) return;
  Gdiplus::TextureBrush brush(&image, Gdiplus::WrapModeClamp);
  Gdiplus::Matrix transform;
  transform.Scale(static_cast<Gdiplus::REAL>(w) / static_cast<Gdiplus::REAL>(image_width),
                  static_cast<Gdiplus::REAL>(h) / static_cast<Gdiplus::REAL>(image_height));
  transform.Translate(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y), Gdiplus::MatrixOrderAppend);
  brush.SetTransform(&transform);
  graphics.FillEllipse(&brush, x, y, w, h);
}

void AddCapsulePath(Gdiplus::GraphicsPath& path, float w, const Gdiplus::PointF& p1, const Gdiplus::PointF& p2) {
  path.Reset();
  path.SetFillMode(Gdiplus::FillModeWinding);
  const float dx = p2.X - p1.X;
  const float dy = p2.Y - p1.Y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float a = std::atan2(dy, dx);
  path.AddArc(-w / 2, -w / 2, w, w, 90, 180);
  path.AddArc(d - w / 2, -w / 2, w, w, 270, 180);
  path.CloseFigure();
  Gdiplus::Matrix transform;
  transform.Translate(p1.X, p1.Y);
  transform.Rotate(a * 180.f / std::numbers::pi_v<float>);
  path.Transform(&transform);
}

MyKnob::MyKnob(const VSTGUI::CPoint& center, VSTGUI::IControlListener* listener, std::int32_t tag,
               ResourceCache* resources, std::int32_t steps)
    : VSTGUI::CKnob(VSTGUI::CRect(center.x - 8, center.y - 8, center.x + 8, center.y + 8), listener, tag, nullptr,
                    nullptr, VSTGUI::CPoint(0, 0)),
      resource_cache_(resources),
      step_count_(steps) {
  if (steps != 0) setWheelInc(1.f / static_cast<float>(steps));

  const std::function<void()> layout = [this] { updateLayout(); };
  const std::function<void()> redraw = InvalidatingListener(*this);
  auto add = [this](auto& property, const std::function<void()>& listener, const auto& initial,
                    const std::string& name) {
    property.addListener(listener);
    property.set(initial);
    properties_[name] = &property;
  };
  const Gdiplus::Color white(255, 255, 255, 255);
  add(begin_angle_, layout, -120.0, HX_TEXT("begin_angle"));
  add(end_angle_, layout, 120.0, HX_TEXT("end_angle"));
  add(tick_marks_, redraw, std::vector<TickMark>(9, TickMark{2, 34, 40, white}), HX_TEXT("tick_marks"));
  add(main_circle_shadow_radius_, redraw, 40.0, HX_TEXT("main_circle_shadow_radius"));
  add(shadow_center_color_, redraw, Gdiplus::Color(255, 0, 0, 0), HX_TEXT("shadow_center_color"));
  add(shadow_surround_color_, redraw, Gdiplus::Color(0, 0, 0, 0), HX_TEXT("shadow_surround_color"));
  add(main_circle_radius_, redraw, 28.0, HX_TEXT("main_circle_radius"));
  add(main_circle_sheen_color_, redraw, Gdiplus::Color(32, 255, 255, 255), HX_TEXT("main_circle_sheen_color"));
  add(position_line_inner_radius_, redraw, 15.0, HX_TEXT("position_line_inner_radius"));
  add(position_line_outer_radius_, redraw, 24.0, HX_TEXT("position_line_outer_radius"));
  add(position_blur_range_, redraw, 3.0, HX_TEXT("position_blur_range"));
  add(position_blur_scale_, redraw, 1.0, HX_TEXT("position_blur_scale"));
  add(position_blur_iteration_, redraw, std::int32_t{3}, HX_TEXT("position_blur_iteration"));
  add(position_line_color_, redraw, Gdiplus::Color(255, 89, 219, 223), HX_TEXT("position_line_color"));
  add(position_line_border_color_, redraw, Gdiplus::Color(80, 0, 0, 0), HX_TEXT("position_line_border_color"));
  add(mouseable_radius_, layout, 40.0, HX_TEXT("mouseable_radius"));
  add(view_radius_, layout, 40.0, HX_TEXT("view_radius"));
  add(center_, layout, center, HX_TEXT("center"));
  add(image_name_, redraw, HX_TEXT("knob.png"), HX_TEXT("image_name"));
}

MyKnob::~MyKnob() { position_line_cache_.reset(); }

void MyKnob::updateLayout() {
  const double begin = begin_angle_.get();
  const double end = end_angle_.get();
  const VSTGUI::CPoint& c = center_.get();
  const double m = mouseable_radius_.get();
  const double v = view_radius_.get();
  setStartAngle(static_cast<float>((begin - 90) * std::numbers::pi / 180));
  setRangeAngle(static_cast<float>((end - begin) * std::numbers::pi / 180));
  position_line_cache_.reset();
  setMouseableArea(VSTGUI::CRect(c.x - m, c.y - m, c.x + m, c.y + m));
  invalid();
  setViewSize(VSTGUI::CRect(c.x - v, c.y - v, c.x + v, c.y + v), true);
}

void MyKnob::setValue(float value) { VSTGUI::CKnob::setValue(QuantizeKnobValue(value, step_count_)); }

void MyKnob::setProperty(const std::string& name, const picojson::value& value) {
  SetWidgetProperty(*this, properties_, name, value);
}

void MyKnob::draw(VSTGUI::CDrawContext* context) {
  if (VSTGUI::CBitmap* background = getDrawBackground()) {
    background->draw(context, getViewSize(), VSTGUI::CPoint(0, 0), 1.f);
  }
  Gdiplus::Graphics* graphics = GraphicsOf(context);
  if (graphics == nullptr) return;
  // No transform reset here: the frame draws its children in frame pixels.
  const Gdiplus::GraphicsState state = graphics->Save();
  try {
    drawGraphics(*graphics);
  } catch (...) {
    // Drawing runs inside the host's paint handling: nothing may leave it.
  }
  graphics->Restore(state);
  setDirty(false);
}

void MyKnob::renderPositionLine() {
  const INT width = TruncateToInt32(getWidth());
  const INT height = TruncateToInt32(getHeight());
  Gdiplus::Bitmap sharp(width, height, PixelFormat32bppPARGB);
  if (sharp.GetLastStatus() != Gdiplus::Ok) return;
  {
    Gdiplus::Graphics graphics(&sharp);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    const double hx = getWidth() / 2;
    const double hy = getHeight() / 2;
    Gdiplus::GraphicsPath capsule;
    AddCapsulePath(capsule, 4.f,
                   Gdiplus::PointF(static_cast<Gdiplus::REAL>(hx + position_line_inner_radius_.get()),
                                   static_cast<Gdiplus::REAL>(hy)),
                   Gdiplus::PointF(static_cast<Gdiplus::REAL>(hx + position_line_outer_radius_.get()),
                                   static_cast<Gdiplus::REAL>(hy)));
    Gdiplus::SolidBrush fill(position_line_color_.get());
    graphics.FillPath(&fill, &capsule);
    Gdiplus::Pen border(position_line_border_color_.get(), 1.f);
    graphics.DrawPath(&border, &capsule);
  }
  std::unique_ptr<Gdiplus::Bitmap> glow(BlurImage(sharp, position_blur_range_.get(), position_blur_scale_.get(),
                                                  position_blur_iteration_.get()));

  auto cache = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  {
    Gdiplus::Graphics graphics(cache.get());
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.Clear(Gdiplus::Color(static_cast<Gdiplus::ARGB>(0)));
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    // At the pixel size: in-memory bitmaps carry no reliable resolution.
    const auto w = static_cast<Gdiplus::REAL>(width);
    const auto h = static_cast<Gdiplus::REAL>(height);
    graphics.DrawImage(&sharp, 0.f, 0.f, w, h);
    if (glow) graphics.DrawImage(glow.get(), 0.f, 0.f, w, h);
  }
  position_line_cache_ = std::move(cache);
}

void MyKnob::drawGraphics(Gdiplus::Graphics& graphics) {
  const VSTGUI::CPoint& c = center_.get();
  const double cx = c.x;
  const double cy = c.y;
  const float start = getStartAngle();
  const float range = getRangeAngle();
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);

  const std::vector<TickMark>& marks = tick_marks_.get();
  const int count = static_cast<int>(marks.size());
  for (int i = 0; i < count; ++i) {
    const TickMark& mark = marks[static_cast<std::size_t>(i)];
    const float t = TickMarkAngle(start, range, i, count);
    const auto cosine = static_cast<float>(std::cos(t));
    const auto sine = static_cast<float>(std::sin(t));
    Gdiplus::Pen pen(mark.color, static_cast<Gdiplus::REAL>(mark.width));
    graphics.DrawLine(&pen, static_cast<Gdiplus::REAL>(cx + mark.begin_radius * cosine),
                      static_cast<Gdiplus::REAL>(cy + mark.begin_radius * sine),
                      static_cast<Gdiplus::REAL>(cx + mark.end_radius * cosine),
                      static_cast<Gdiplus::REAL>(cy + mark.end_radius * sine));
  }

  {
    const double R = main_circle_shadow_radius_.get();
    Gdiplus::GraphicsPath shadow;
    shadow.AddEllipse(static_cast<Gdiplus::REAL>(cx - R), static_cast<Gdiplus::REAL>(cy - R),
                      static_cast<Gdiplus::REAL>(2 * R), static_cast<Gdiplus::REAL>(2 * R));
    Gdiplus::Matrix offset(1, 0, 0, 1, 5, 5);
    shadow.Transform(&offset);
    const auto brush = MakePathGradientBrush(shadow_center_color_.get(), shadow_surround_color_.get(), shadow);
    graphics.FillPath(brush.get(), &shadow);
  }

  const double r = main_circle_radius_.get();
  {
    // The disc is left out when there is no image at all (not even the
    // fallback) or its bytes do not decode; the cache tries again next time.
    std::shared_ptr<Gdiplus::Bitmap> image;
    if (resource_cache_ != nullptr) {
      try {
        image = resource_cache_->getImage(image_name_.get());
      } catch (...) {
      }
    }
    if (image) {
      FillEllipseWithImage(graphics, *image, TruncateToInt32(cx - r), TruncateToInt32(cy - r),
                           TruncateToInt32(2 * r), TruncateToInt32(2 * r));
    }
  }
  {
    Gdiplus::SolidBrush sheen(main_circle_sheen_color_.get());
    graphics.FillEllipse(&sheen, static_cast<Gdiplus::REAL>(cx - r), static_cast<Gdiplus::REAL>(cy - r),
                         static_cast<Gdiplus::REAL>(2 * r), static_cast<Gdiplus::REAL>(2 * r));
  }

  if (!position_line_cache_) renderPositionLine();
  if (!position_line_cache_) return;
  const VSTGUI::CRect& view = getViewSize();
  const auto px = static_cast<Gdiplus::REAL>((view.right - view.left) * 0.5 + view.left);
  const auto py = static_cast<Gdiplus::REAL>((view.bottom - view.top) * 0.5 + view.top);
  const auto angle = static_cast<float>(getValue() * range + start);
  Gdiplus::Matrix turn;
  turn.Translate(px, py);
  turn.Rotate(static_cast<Gdiplus::REAL>(angle * 57.29577951308232));
  turn.Translate(-px, -py);
  graphics.MultiplyTransform(&turn, Gdiplus::MatrixOrderPrepend);
  graphics.DrawImage(position_line_cache_.get(), static_cast<Gdiplus::REAL>(view.left),
                     static_cast<Gdiplus::REAL>(view.top),
                     static_cast<Gdiplus::REAL>(position_line_cache_->GetWidth()),
                     static_cast<Gdiplus::REAL>(position_line_cache_->GetHeight()));
}

}  // namespace halvex::vst
