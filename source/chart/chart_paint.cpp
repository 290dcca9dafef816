// The chart worker's painter: every track's band between its last two curves,
// drawn with GDI+ into an off-screen bitmap that the canvas fades toward.
#include <cstddef>

#include "gdiplus_api.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define ORVANTO_CHART_SSE2 1
#endif

#include "chart/chart_paint.h"
#include "chart/chart_state.h"

namespace orvanto {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

static_assert(sizeof(CurvePoint) == sizeof(GpPointF), "curves are handed to GDI+ as they are");

namespace {

GpImage* AsImage(GpBitmap* bitmap) { return reinterpret_cast<GpImage*>(bitmap); }
GpBrush* AsBrush(GpLineGradient* brush) { return reinterpret_cast<GpBrush*>(brush); }

// Weight of curve c (32 = the summary) for the hovered track; 0 skips it.
float CurveWeight(int curve, int hovered) {
  const bool summary = curve == ChartState::kTracks;
  if (hovered < 0) return summary ? 1.0f : 0.5f;
  if (summary) return 0.0f;
  return curve == hovered ? 2.0f : 0.25f;
}

bool AllBelowChart(const Curve& a, const Curve& b) {
  const auto below = [](const CurvePoint& p) { return p.y < -96.0f; };
  return std::all_of(a.begin(), a.end(), below) && std::all_of(b.begin(), b.end(), below);
}

}  // namespace

struct PaintBitmap {
  GpBitmap* bitmap = nullptr;
  // One row of the chart's width: a band's gradient depends on x only, so it
  // is drawn once into this row and tiled down the chart. Filling the band
  // with the gradient itself gives the same pixels at several times the cost.
  GpBitmap* row = nullptr;
  int width = 0;
  int height = 0;
  // Where the painted pixels are read back each frame, kept so that reading
  // them allocates (and faults in) nothing.
  std::vector<unsigned char> readback;
};

void PaintBitmapDeleter::operator()(PaintBitmap* bitmap) const {
  if (bitmap == nullptr) return;
  if (bitmap->bitmap != nullptr) GdipDisposeImage(AsImage(bitmap->bitmap));
  if (bitmap->row != nullptr) GdipDisposeImage(AsImage(bitmap->row));
  delete bitmap;
}

namespace {

// Bytes to floats of byte / 255, four at a time where the CPU allows.
void BytesToUnitFloats(const unsigned char* in, float* out, std::size_t count) {
  constexpr float kScale = 0.003921569f;
  std::size_t i = 0;
#if defined(ORVANTO_CHART_SSE2)
  const __m128 scale = _mm_set1_ps(kScale);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
    const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
    _mm_storeu_ps(out + i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), scale));
    _mm_storeu_ps(out + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)), scale));
    _mm_storeu_ps(out + i + 8, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), scale));
    _mm_storeu_ps(out + i + 12, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)), scale));
  }
#endif
  for (; i < count; ++i) out[i] = static_cast<float>(in[i]) * kScale;
}

// canvas = keep x canvas + take x byte / 255: Blend over BytesToUnitFloats's
// values, the same operations in the same order, without the float layer.
void BlendBytes(float* canvas, const unsigned char* in, std::size_t count, float keep, float take) {
  constexpr float kScale = 0.003921569f;
  std::size_t i = 0;
#if defined(ORVANTO_CHART_SSE2)
  const __m128 scale = _mm_set1_ps(kScale);
  const __m128 k = _mm_set1_ps(keep);
  const __m128 t = _mm_set1_ps(take);
  const __m128i zero = _mm_setzero_si128();
  auto step = [&](float* c, __m128i quad) {
    const __m128 l = _mm_mul_ps(_mm_cvtepi32_ps(quad), scale);
    _mm_storeu_ps(c, _mm_add_ps(_mm_mul_ps(k, _mm_loadu_ps(c)), _mm_mul_ps(t, l)));
  };
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
    const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
    step(canvas + i, _mm_unpacklo_epi16(lo, zero));
    step(canvas + i + 4, _mm_unpackhi_epi16(lo, zero));
    step(canvas + i + 8, _mm_unpacklo_epi16(hi, zero));
    step(canvas + i + 12, _mm_unpackhi_epi16(hi, zero));
  }
#endif
  for (; i < count; ++i) {
    const float l = static_cast<float>(in[i]) * kScale;
    canvas[i] = keep * canvas[i] + take * l;
  }
}

// The stops' colours are 32-bit words; GDI+'s ARGB is the same width but
// unsigned long on Win32, so there they are copied.
template <typename Colour>
void SetPresetBlend(GpLineGradient* brush, const std::vector<Colour>& colours, const std::vector<float>& positions) {
  static_assert(sizeof(ARGB) == sizeof(Colour));
  const INT count = static_cast<INT>(colours.size());
  if constexpr (std::is_same_v<ARGB, Colour>) {
    GdipSetLinePresetBlend(brush, colours.data(), positions.data(), count);
  } else {
    const std::vector<ARGB> copy(colours.begin(), colours.end());
    GdipSetLinePresetBlend(brush, copy.data(), positions.data(), count);
  }
}

}  // namespace

void BitmapToFloatRgba(GpImage* image, halvex::vst::FloatRgbaImage& target) {
  UINT w = 0, h = 0;
  GdipGetImageWidth(image, &w);
  GdipGetImageHeight(image, &h);
  const INT width = static_cast<INT>(w), height = static_cast<INT>(h);
  // A premultiplied bitmap (the painter's own) is read as it is; any other
  // image is first drawn onto one, which premultiplies it.
  PixelFormat format = 0;
  GdipGetImagePixelFormat(image, &format);
  GpBitmap* copy = nullptr;
  if (format == PixelFormat32bppPARGB) {
    copy = reinterpret_cast<GpBitmap*>(image);
  } else {
    if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, &copy) != Ok || !copy) return;
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(AsImage(copy), &graphics) == Ok && graphics) {
      GdipDrawImageRectI(graphics, image, 0, 0, width, height);
      GdipDeleteGraphics(graphics);
    }
  }
  BitmapData locked{};
  const GpRect whole(0, 0, width, height);
  if (GdipBitmapLockBits(copy, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &locked) == Ok) {
    target.resize(width, height);
    float* out = target.data();
    const std::size_t row_floats = static_cast<std::size_t>(width) * 4;
    for (INT y = 0; y < height; ++y) {
      const auto* row = static_cast<const unsigned char*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride;
      BytesToUnitFloats(row, out, row_floats);
      out += row_floats;
    }
    GdipBitmapUnlockBits(copy, &locked);
  }
  if (AsImage(copy) != image) GdipDisposeImage(AsImage(copy));
}

void ChartState::paint() {
  int w = 0, h = 0;
  {
    SpinLockGuard guard(&lock_);
    w = canvas_.width();
    h = canvas_.height();
  }
  const int hovered = hovered_track_.load();

  if (!paint_bitmap_ || paint_bitmap_->width != w || paint_bitmap_->height != h) {
    std::unique_ptr<PaintBitmap, PaintBitmapDeleter> fresh(new PaintBitmap{nullptr, nullptr, w, h, {}});
    GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppPARGB, nullptr, &fresh->bitmap);
    GdipCreateBitmapFromScan0(w, 1, 0, PixelFormat32bppPARGB, nullptr, &fresh->row);
    paint_bitmap_ = std::move(fresh);
  }
  GpBitmap* bitmap = paint_bitmap_->bitmap;
  GpGraphics* graphics = nullptr;
  GpGraphics* row_graphics = nullptr;
  if (paint_bitmap_->row && GdipGetImageGraphicsContext(AsImage(paint_bitmap_->row), &row_graphics) == Ok &&
      row_graphics) {
    // The same pixel centres as the chart's graphics; the row is overwritten whole.
    GdipSetPixelOffsetMode(row_graphics, PixelOffsetModeHalf);
    GdipSetCompositingMode(row_graphics, CompositingModeSourceCopy);
  }
  if (bitmap && row_graphics && GdipGetImageGraphicsContext(AsImage(bitmap), &graphics) == Ok && graphics) {
    GdipGraphicsClear(graphics, 0);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipSetCompositingMode(graphics, CompositingModeSourceOver);
    TrackStats stats;
    for (int c = 0; c <= kTracks; ++c) {
      {
        SpinLockGuard guard(&lock_);
        stats = c < kTracks ? rows_[c] : summary_;
      }
      const float weight = CurveWeight(c, hovered);
      // A lone point has no band to draw (and no neighbour for its slope).
      if (weight == 0.0f || stats.points.size() < 2) continue;
      if (stats.previous_points.size() != stats.points.size()) stats.previous_points = stats.points;
      if (AllBelowChart(stats.points, stats.previous_points)) continue;

      const Curve p = curveToBezier(stats.points, w, h);
      Curve q = curveToBezier(stats.previous_points, w, h);
      std::reverse(q.begin(), q.end());
      GpPath* path = nullptr;
      if (GdipCreatePath(FillModeAlternate, &path) != Ok || !path) continue;
      GdipAddPathBeziers(path, reinterpret_cast<const GpPointF*>(p.data()), static_cast<INT>(p.size()));
      GdipAddPathBeziers(path, reinterpret_cast<const GpPointF*>(q.data()), static_cast<INT>(q.size()));
      GdipClosePathFigures(path);

      const GradientStops stops = ComputeStops(stats, c, weight, w, h);
      const GpPointF from(0.0f, 0.0f), to(static_cast<REAL>(w), 0.0f);
      GpLineGradient* brush = nullptr;
      if (GdipCreateLineBrush(&from, &to, 0xff000000u, 0xff000000u, WrapModeTile, &brush) == Ok && brush) {
        SetPresetBlend(brush, stops.colours, stops.positions);
        GpTexture* texture = nullptr;
        if (GdipFillRectangleI(row_graphics, AsBrush(brush), 0, 0, w, 1) == Ok &&
            GdipCreateTexture(AsImage(paint_bitmap_->row), WrapModeTile, &texture) == Ok && texture) {
          GdipFillPath(graphics, reinterpret_cast<GpBrush*>(texture), path);
          GdipDeleteBrush(reinterpret_cast<GpBrush*>(texture));
        }
        GdipDeleteBrush(AsBrush(brush));
      }
      GdipDeletePath(path);
    }
    GdipDeleteGraphics(graphics);
  }
  if (row_graphics) GdipDeleteGraphics(row_graphics);

  const double a = FadeFactor(elapsed_, persistence_);
  const float keep = static_cast<float>(a);
  const float take = static_cast<float>(1.0 - a);
  // The painted bytes are blended into the canvas as they are read, with no
  // float copy of the layer between (that copy cost as much as the blend).
  BitmapData locked{};
  const GpRect whole(0, 0, w, h);
  std::vector<unsigned char>& readback = paint_bitmap_->readback;
  readback.resize(static_cast<std::size_t>(w) * 4 * static_cast<std::size_t>(h));
  locked.Stride = w * 4;
  locked.Scan0 = readback.data();
  const bool read = bitmap && GdipBitmapLockBits(bitmap, &whole, ImageLockModeRead | ImageLockModeUserInputBuf,
                                                 PixelFormat32bppPARGB, &locked) == Ok;
  if (read) {
    SpinLockGuard guard(&lock_);
    // A layer that failed to paint at the canvas's size is not blended.
    if (canvas_.width() == w && canvas_.height() == h && canvas_.data()) {
      const std::size_t row_floats = static_cast<std::size_t>(w) * 4;
      float* out = canvas_.data();
      for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const unsigned char*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride;
        BlendBytes(out, row, row_floats, keep, take);
        out += row_floats;
      }
    }
  }
  if (read) GdipBitmapUnlockBits(bitmap, &locked);
  elapsed_ = 0.0;
}

}  // namespace orvanto
