#include "chart/orvanto_chart.h"

#include "gdiplus_api.h"

#include <cmath>
#include <cstddef>
#include <string>

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#define ORVANTO_CHART_VIEW_SSE 1
#endif

#include "chart/cpu_clones.h"
#include "chart/curve_smoothing.h"
#include "halvex/hidden.h"
#include "halvex/vst/gui/resource_cache.h"

namespace halvex::vst {

namespace {

constexpr Gdiplus::ARGB kFrameFill = 0xff000000;
constexpr Gdiplus::ARGB kFrameGlossTop = 0x28ffffff;
constexpr Gdiplus::ARGB kFrameGlossBottom = 0x0affffff;
constexpr Gdiplus::ARGB kFrameOutline = 0x50ffffff;
constexpr Gdiplus::ARGB kGridLine = 0x50c8ffff;
constexpr Gdiplus::ARGB kGridLabel = 0xc8c8ffff;
constexpr float kLabelPoints = 8.0f;
// Keeps the square root's argument away from zero (whose reciprocal square
// root is infinite); it adds under 1e-18 to a pixel.
constexpr float kTiny = 1e-37f;

// log10 of the axis ends, 50 Hz and 20 kHz.
double AxisLow() { return std::log10(50.0); }
double AxisHigh() { return std::log10(20000.0); }

// Pixels of a size, truncated; a style sheet may give any number, and GDI+
// makes no bitmap over 32767 pixels a side (nor of none).
std::int32_t Trunc(float v) {
  if (!(v > 0.0f)) return 0;
  return v >= 32767.0f ? 32767 : static_cast<std::int32_t>(v);
}

// Frequencies of the grid's lines: 50..80, 100..800, 1000..8000 Hz, then
// 10 and 20 kHz (no line at 90, 900 or 9000 Hz).
std::vector<int> GridFrequencies() {
  std::vector<int> out;
  for (int k = 1; k <= 8; ++k) {
    if (k >= 5) out.push_back(10 * k);
    out.push_back(100 * k);
    out.push_back(1000 * k);
  }
  out.push_back(10000);
  out.push_back(20000);
  return out;
}

int LeadingDigit(int v) {
  while (v != 0 && v % 10 == 0) v /= 10;
  return v;
}

std::wstring FrequencyLabel(int v) {
  if (v < 1000) return std::to_wstring(v);
  return std::to_wstring(v / 1000) + HX_WTEXT(L"k");
}

// The clamping conversion of the float images: not below 1 (and NaN) is 255,
// 0 and below is 0, else v * 255 truncated.
std::uint8_t ClampToByte(float v) {
  if (!(v < 1.0f)) return 255;
  if (v <= 0.0f) return 0;
  return static_cast<std::uint8_t>(v * 255.0f);
}

#if defined(ORVANTO_CHART_VIEW_SSE)
// One pixel (blue, green, red, alpha): background + (0, 0, 0, 1) +
// sqrt(layer * scale + tiny), the root as the argument times the
// processor's reciprocal square root estimate (relative error under
// 1.5 * 2^-12, plenty for 8-bit output).
inline __m128 ComposeFour(__m128 layer, __m128 background, __m128 scale) {
  const __m128 a = _mm_add_ps(_mm_mul_ps(layer, scale), _mm_set1_ps(kTiny));
  const __m128 root = _mm_mul_ps(a, _mm_rsqrt_ps(a));
  return _mm_add_ps(_mm_add_ps(background, _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f)), root);
}

// ClampToByte of four floats, as four 32-bit integers once the caller's
// saturating packs have taken them to bytes: min(v, 1) is 1 for NaN (minps
// gives its second operand then), and what is at or below zero truncates to
// zero or a negative integer (the overflow value for -inf), which the
// unsigned pack takes to 0.
inline __m128i ClampToBytes(__m128 v) {
  return _mm_cvttps_epi32(_mm_mul_ps(_mm_min_ps(v, _mm_set1_ps(1.0f)), _mm_set1_ps(255.0f)));
}

// Whole blocks of 16 floats into bytes; returns how many floats it did.
[[maybe_unused]] inline std::size_t ComposeBlocksSse(const float* layer, const float* background, std::uint8_t* out,
                                                     std::size_t count, float scale) {
  const __m128 s = _mm_set1_ps(scale);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i q[4];
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = i + 4 * static_cast<std::size_t>(k);
      q[k] = ClampToBytes(ComposeFour(_mm_loadu_ps(layer + at), _mm_loadu_ps(background + at), s));
    }
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
  }
  return i;
}
#endif

// The byte composite's AVX2 version does eight floats at a time. It gives
// the same bytes: the same operations in the same order, and the
// processor's reciprocal square root estimate is the same table at either
// width.
#if defined(ORVANTO_CHART_VIEW_SSE) && defined(ORVANTO_CHART_CLONES)
#define ORVANTO_CHART_VIEW_AVX2 1

__attribute__((target("default"))) std::size_t ComposeBlocks(const float* layer, const float* background,
                                                             std::uint8_t* out, std::size_t count, float scale) {
  return ComposeBlocksSse(layer, background, out, count, scale);
}

// Blocks of 32 floats; the packs work within 128-bit lanes, so the pixels
// come out in the order 0 2 4 6 1 3 5 7 and one permutation puts them back.
__attribute__((target("avx2"))) std::size_t ComposeBlocks(const float* layer, const float* background,
                                                          std::uint8_t* out, std::size_t count, float scale) {
  const __m256 s = _mm256_set1_ps(scale);
  const __m256 tiny = _mm256_set1_ps(kTiny);
  const __m256 alpha = _mm256_setr_ps(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 full = _mm256_set1_ps(255.0f);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = i + 8 * static_cast<std::size_t>(k);
      const __m256 a = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(layer + at), s), tiny);
      const __m256 root = _mm256_mul_ps(a, _mm256_rsqrt_ps(a));
      const __m256 v = _mm256_add_ps(_mm256_add_ps(_mm256_loadu_ps(background + at), alpha), root);
      q[k] = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_min_ps(v, one), full));
    }
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(bytes, order));
  }
  return i + ComposeBlocksSse(layer + i, background + i, out + i, count - i, scale);
}
#endif

}  // namespace

void AddStrokeOutline(Gdiplus::GraphicsPath& path, const Gdiplus::PointF* points, std::size_t count,
                      float width) {
  // The distinct points, so that every segment has a direction.
  std::vector<Gdiplus::PointF> p;
  p.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!p.empty() && p.back().X == points[i].X && p.back().Y == points[i].Y) continue;
    p.push_back(points[i]);
  }
  if (p.size() < 2) return;
  const std::size_t n = p.size() - 1;  // segments
  const auto normal_of = [&](std::size_t i) {
    const double dx = p[i + 1].X - p[i].X, dy = p[i + 1].Y - p[i].Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return Gdiplus::PointF(static_cast<float>(-dy / length), static_cast<float>(dx / length));
  };
  const double half = 0.5 * width;
  constexpr double kMiterLimit = 10.0;  // GDI+'s pens' default
  // One block for the whole outline: the left side from the front, the right
  // side from the back (so already reversed), at most two points a side and
  // vertex; the gap between them is closed at the end.
  const std::size_t most = 2 * p.size();
  std::vector<Gdiplus::PointF> outline(2 * most);
  std::size_t left = 0, right = outline.size();
  const auto put = [&](const Gdiplus::PointF& at, double ox, double oy) {
    outline[left++] = Gdiplus::PointF(static_cast<float>(at.X + ox), static_cast<float>(at.Y + oy));
    outline[--right] = Gdiplus::PointF(static_cast<float>(at.X - ox), static_cast<float>(at.Y - oy));
  };
  Gdiplus::PointF a = normal_of(0);
  put(p[0], a.X * half, a.Y * half);  // flat caps
  for (std::size_t k = 1; k < n; ++k) {
    const Gdiplus::PointF b = normal_of(k);
    const double mx = a.X + b.X, my = a.Y + b.Y;
    const double m = std::sqrt(mx * mx + my * my);
    // cos of half the turn; the miter is half / cos long.
    const double cosine = m > 0 ? (mx * b.X + my * b.Y) / m : 0.0;
    if (cosine * kMiterLimit > 1.0) {
      const double scale = half / (cosine * m);
      put(p[k], mx * scale, my * scale);
    } else {
      put(p[k], a.X * half, a.Y * half);  // bevel
      put(p[k], b.X * half, b.Y * half);
    }
    a = b;
  }
  put(p[n], a.X * half, a.Y * half);
  outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(left), outline.begin() + static_cast<std::ptrdiff_t>(right));
  path.StartFigure();
  path.AddPolygon(outline.data(), static_cast<INT>(outline.size()));
}

void ComposeLayerPortable(const float* layer, const float* background, float* out, std::size_t count,
                          float scale) {
  for (std::size_t i = 0; i < count; ++i) {
    const float offset = (i % 4 == 3) ? 1.0f : 0.0f;
    out[i] = background[i] + offset + std::sqrt(layer[i] * scale + kTiny);
  }
}

void ComposeLayer(const float* layer, const float* background, float* out, std::size_t count, float scale) {
  std::size_t i = 0;
#if defined(ORVANTO_CHART_VIEW_SSE)
  const __m128 s = _mm_set1_ps(scale);
  for (; i + 4 <= count; i += 4) {
    _mm_storeu_ps(out + i, ComposeFour(_mm_loadu_ps(layer + i), _mm_loadu_ps(background + i), s));
  }
#endif
  if (i < count) ComposeLayerPortable(layer + i, background + i, out + i, count - i, scale);
}

void ComposeLayerToBytes(const float* layer, const float* background, std::uint8_t* out, std::size_t count,
                         float scale) {
  std::size_t i = 0;
#if defined(ORVANTO_CHART_VIEW_AVX2)
  i = ComposeBlocks(layer, background, out, count, scale);
#elif defined(ORVANTO_CHART_VIEW_SSE)
  i = ComposeBlocksSse(layer, background, out, count, scale);
#endif
  for (; i < count; ++i) {
    const float offset = (i % 4 == 3) ? 1.0f : 0.0f;
    out[i] = ClampToByte(background[i] + offset + std::sqrt(layer[i] * scale + kTiny));
  }
}

void AddRoundedRectangle(Gdiplus::GraphicsPath& path, float x0, float y0, float x1, float y1, float radius) {
  const float d = 2.0f * radius;
  path.Reset();
  path.SetFillMode(Gdiplus::FillModeWinding);
  path.AddArc(x0 - radius, y0 - radius, d, d, 180.0f, 90.0f);
  path.AddArc(x1 - radius, y0 - radius, d, d, 270.0f, 90.0f);
  path.AddArc(x1 - radius, y1 - radius, d, d, 0.0f, 90.0f);
  path.AddArc(x0 - radius, y1 - radius, d, d, 90.0f, 90.0f);
  path.CloseFigure();
}

OrvantoChart::OrvantoChart(const VSTGUI::CPoint& origin, ResourceCache* resources)
    : VSTGUI::CView(VSTGUI::CRect(origin.x, origin.y, origin.x + 8, origin.y + 8)), resources_(resources) {
  setMouseableArea(VSTGUI::CRect(0, 0, 0, 0));
  const auto layout = [this] { updateLayout(); };

  line_margin_.addListener(layout);
  line_margin_.set(20.0);
  properties_[HX_TEXT("line_margin")] = &line_margin_;

  chart_width_.addListener(layout);
  chart_width_.set(420.0);
  properties_[HX_TEXT("chart_width")] = &chart_width_;

  line_count_.addListener(layout);
  line_count_.set(11);
  properties_[HX_TEXT("line_count")] = &line_count_;

  left_top_.addListener(layout);
  left_top_.set(origin);
  properties_[HX_TEXT("left_top")] = &left_top_;

  color_gamma_.addListener(layout);
  color_gamma_.set(1.0);
  properties_[HX_TEXT("color_gamma")] = &color_gamma_;

  color_scale_.addListener(layout);
  color_scale_.set(1.0);
  properties_[HX_TEXT("color_scale")] = &color_scale_;
}

OrvantoChart::~OrvantoChart() = default;

void OrvantoChart::updateLayout() {
  invalid();
  const VSTGUI::CPoint& p = left_top_.get();
  setViewSize(VSTGUI::CRect(p.x - 36, p.y - 24, p.x + chart_width_.get() + 24, p.y + plotHeight() + 24), true);
}

void OrvantoChart::draw(VSTGUI::CDrawContext* context) { DrawWidget(*this, *this, context); }

void OrvantoChart::setProperty(const std::string& name, const picojson::value& value) {
  SetWidgetProperty(*this, properties_, name, value);
}

orvanto::Curve OrvantoChart::curveToBezier(const orvanto::Curve& curve) const {
  const double w = chart_width_.get();
  const std::int32_t lc = line_count_.get();
  const double lm = line_margin_.get();
  const double a = AxisLow();
  const double b = AxisHigh();
  const float bottom_db = static_cast<float>(6 - 6 * lc);
  const float range_db = static_cast<float>(6 * lc - 6);
  const double height = (lc - 1) * lm;

  orvanto::Curve pixels;
  pixels.reserve(curve.size());
  for (const orvanto::CurvePoint& p : curve) {
    const auto f = static_cast<float>((p.x - a) / (b - a));
    const float down = 1.0f - (p.y - bottom_db) / range_db;
    pixels.push_back({static_cast<float>(w * f), static_cast<float>(height * down)});
  }
  const orvanto::Curve controls = smoothing ? orvanto::PchipBezier(pixels) : orvanto::SmoothBezier(pixels);
  orvanto::Curve out;
  if (pixels.empty()) return out;
  out.reserve(pixels.size() + controls.size());
  out.push_back(pixels[0]);
  for (std::size_t k = 0; k + 1 < pixels.size() && 2 * k + 1 < controls.size(); ++k) {
    out.push_back(controls[2 * k]);
    out.push_back(controls[2 * k + 1]);
    out.push_back(pixels[k + 1]);
  }
  return out;
}

void OrvantoChart::drawBackground(Gdiplus::Graphics& graphics, float w, float h, std::int32_t line_count,
                                  float line_margin) {
  using namespace Gdiplus;
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.SetCompositingMode(CompositingModeSourceOver);

  GraphicsPath frame;
  AddRoundedRectangle(frame, -20.0f, -8.0f, w + 8.0f, h + 16.0f, 8.0f);
  const SolidBrush black{Color(kFrameFill)};
  graphics.FillPath(&black, &frame);
  // The gloss ends at the plot's width below the top, not its height.
  LinearGradientBrush gloss(PointF(-40.0f, -40.0f), PointF(-40.0f, w + 40.0f), Color(kFrameGlossTop),
                            Color(kFrameGlossBottom));
  gloss.SetWrapMode(WrapModeTile);
  graphics.FillPath(&gloss, &frame);
  const Pen outline(Color(kFrameOutline), 1.0f);
  graphics.DrawPath(&outline, &frame);

  std::shared_ptr<FontFamily> family;
  if (resources_ != nullptr) family = resources_->getFontFamily(HX_TEXT("Courier Prime Code.ttf"));
  std::unique_ptr<Font> font;
  if (family) font = std::make_unique<Font>(family.get(), kLabelPoints, FontStyleRegular, UnitPoint);
  const SolidBrush label_brush{Color(kGridLabel)};
  const Pen grid(Color(kGridLine), 1.0f);

  StringFormat row_format;
  row_format.SetAlignment(StringAlignmentFar);
  row_format.SetLineAlignment(StringAlignmentCenter);
  for (std::int32_t i = 0; i < line_count; i += 2) {
    const float y = line_margin * static_cast<float>(i);
    graphics.DrawLine(&grid, 0.0f, y, w, y);
    if (!font) continue;
    const std::wstring text = std::to_wstring(-6 * i);
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), PointF(-4.0f, y), &row_format,
                        &label_brush);
  }

  StringFormat column_format;
  column_format.SetAlignment(StringAlignmentCenter);
  column_format.SetLineAlignment(StringAlignmentNear);
  const double a = AxisLow();
  const double b = AxisHigh();
  for (const int v : GridFrequencies()) {
    const auto x = static_cast<float>(static_cast<double>(w) * (std::log10(static_cast<double>(v)) - a) / (b - a));
    graphics.DrawLine(&grid, x, 0.0f, x, h);
    const int digit = LeadingDigit(v);
    if (!font || (digit != 1 && digit != 2 && digit != 5)) continue;
    const std::wstring text = FrequencyLabel(v);
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), PointF(x, h + 4.0f),
                        &column_format, &label_brush);
  }
}

void OrvantoChart::drawFrame(Gdiplus::Graphics& graphics, const CacheKey& key, bool plot_covered) {
  using namespace Gdiplus;
  // The frame, grid and labels reach 36 pixels left of the plot and 24
  // beyond its other sides (the view's bounds), the frame's outline half a
  // pixel further; two pixels more keep all of it.
  constexpr float kLeft = 38.0f, kMargin = 26.0f;
  const std::int32_t fw = Trunc(std::ceil(key.w + kLeft + kMargin));
  const std::int32_t fh = Trunc(std::ceil(key.h + 2.0f * kMargin));
  if (!frame_ || !(frame_key_ == key)) {
    frame_.reset();
    if (fw > 0 && fh > 0) {
      frame_ = std::make_unique<Bitmap>(fw, fh, PixelFormat32bppPARGB);
      Graphics target(frame_.get());
      target.TranslateTransform(kLeft, kMargin);
      drawBackground(target, key.w, key.h, key.line_count, key.line_margin);
    }
    frame_key_ = key;
  }
  // What drawBackground leaves set on the target, which the composite and
  // the curves draw with.
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.SetCompositingMode(CompositingModeSourceOver);
  if (!frame_) {
    drawBackground(graphics, key.w, key.h, key.line_count, key.line_margin);
    return;
  }
  const auto part = [&](float x, float y, float width, float height) {
    if (width <= 0 || height <= 0) return;
    graphics.DrawImage(frame_.get(), RectF(x, y, width, height), x + kLeft, y + kMargin, width, height, UnitPixel);
  };
  const auto fwf = static_cast<float>(fw);
  const auto fhf = static_cast<float>(fh);
  if (!plot_covered) {
    part(-kLeft, -kMargin, fwf, fhf);
    return;
  }
  // The composite is copied over the whole plot: only the four sides around
  // it are drawn.
  part(-kLeft, -kMargin, fwf, kMargin);
  part(-kLeft, key.h, fwf, fhf - kMargin - key.h);
  part(-kLeft, 0.0f, kLeft, key.h);
  part(key.w, 0.0f, fwf - kLeft - key.w, key.h);
}

void OrvantoChart::drawCurves(Gdiplus::Graphics& graphics, bool as_outlines) {
  using namespace Gdiplus;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    // A curve without its colour is left out rather than read past the list.
    if (curves[k].size() < 2 || k >= colours.size()) continue;
    const orvanto::Curve bezier = curveToBezier(curves[k]);
    GraphicsPath path(FillModeAlternate);
    static_assert(sizeof(orvanto::CurvePoint) == sizeof(PointF), "curve points are GDI+ points");
    path.AddBeziers(reinterpret_cast<const PointF*>(bezier.data()), static_cast<INT>(bezier.size()));
    const Color colour(colours[k].argb());
    if (!as_outlines) {
      const Pen pen(colour, 1.0f);
      graphics.DrawPath(&pen, &path);
      continue;
    }
    // Flattened as GDI+ flattens what it draws (a quarter of a pixel).
    path.Flatten(nullptr, 0.25f);
    const INT count = path.GetPointCount();
    if (count < 2) continue;
    std::vector<PointF> points(static_cast<std::size_t>(count));
    path.GetPathPoints(points.data(), count);
    GraphicsPath outline(FillModeWinding);
    AddStrokeOutline(outline, points.data(), points.size(), 1.0f);
    const SolidBrush brush(colour);
    graphics.FillPath(&brush, &outline);
  }
}

void OrvantoChart::drawGraphics(Gdiplus::Graphics& graphics) {
  using namespace Gdiplus;
  const auto w = static_cast<float>(chart_width_.get());
  const auto h = static_cast<float>(plotHeight());
  const auto lm = static_cast<float>(line_margin_.get());
  const std::int32_t lc = line_count_.get();
  const VSTGUI::CPoint& p = left_top_.get();

  graphics.ResetTransform();
  graphics.TranslateTransform(static_cast<REAL>(p.x), static_cast<REAL>(p.y), MatrixOrderPrepend);

  const std::int32_t iw = Trunc(w);
  const std::int32_t ih = Trunc(h);
  const CacheKey key{w, h, lc, lm};
  const bool composed = iw > 0 && ih > 0 && layer.width() == iw && layer.height() == ih;
  drawFrame(graphics, key, composed && static_cast<float>(iw) == w && static_cast<float>(ih) == h);
  if (iw <= 0 || ih <= 0) return;  // a plot without area shows its frame only

  // The plot's background, as floats for the composite. (Rebuilt for a
  // change of the rows too, which can keep the plot's size.)
  if (!background_ || !(background_key_ == key)) {
    Bitmap bitmap(iw, ih, PixelFormat32bppARGB);
    {
      Graphics target(&bitmap);
      drawBackground(target, w, h, lc, lm);
    }
    background_ = std::make_unique<FloatRgbaImage>(ImageToFloatRgba(bitmap));
    background_key_ = key;
  }

  Region saved_clip;
  graphics.GetClip(&saved_clip);
  graphics.IntersectClip(Rect(0, 0, iw, ih));

  // The composite reads the background at the layer's pixel indices, so a
  // layer of another size than the plot is not composed (the background
  // shows through) rather than read past the cache.
  if (layer.width() > 0 && layer.width() == background_->width() && layer.height() == background_->height()) {
    if (!composite_ || static_cast<std::int32_t>(composite_->GetWidth()) != iw ||
        static_cast<std::int32_t>(composite_->GetHeight()) != ih) {
      composite_.reset();
      composite_ = std::make_unique<Bitmap>(iw, ih, PixelFormat32bppPARGB);
    }
    // Composed and converted in one pass, straight into the bitmap's rows.
    const Rect whole(0, 0, iw, ih);
    BitmapData locked{};
    if (composite_->LockBits(&whole, ImageLockModeWrite, PixelFormat32bppPARGB, &locked) == Ok) {
      const auto scale = static_cast<float>(color_scale_.get());
      const std::size_t row_floats = static_cast<std::size_t>(iw) * FloatRgbaImage::kChannels;
      for (std::int32_t y = 0; y < ih; ++y) {
        auto* row = static_cast<std::uint8_t*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride;
        ComposeLayerToBytes(layer.pixel(0, y), background_->pixel(0, y), row, row_floats, scale);
      }
      composite_->UnlockBits(&locked);
    }
    // The curves go onto the composite before it is copied: it is opaque
    // and of the plot's size, so the pixels are those of drawing them over
    // it on the target, clipped to the plot, and our fills (the curves as the
    // outlines a one-pixel pen draws) are several times cheaper than strokes.
    {
      Graphics on_plot(composite_.get());
      on_plot.SetPixelOffsetMode(PixelOffsetModeHalf);
      on_plot.SetSmoothingMode(SmoothingModeAntiAlias);
      on_plot.SetCompositingMode(CompositingModeSourceOver);
      drawCurves(on_plot, true);
    }
    const CompositingMode mode = graphics.GetCompositingMode();
    graphics.SetCompositingMode(CompositingModeSourceCopy);
    graphics.DrawImage(composite_.get(), RectF(0.0f, 0.0f, w, h));
    graphics.SetCompositingMode(mode);
  } else {
    drawCurves(graphics, false);
  }

  graphics.SetClip(&saved_clip);
}

}  // namespace halvex::vst
