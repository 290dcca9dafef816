// The chart worker's painter: every track's band between its last two curves,
// drawn with GDI+ into an off-screen bitmap that the canvas fades toward.
#include <cstddef>

#include "gdiplus_api.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define ORVANTO_CHART_SSE2 1
#endif

#include "chart/chart_paint.h"
#include "chart/cpu_clones.h"
#include "chart/chart_state.h"

namespace orvanto {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

static_assert(sizeof(CurvePoint) == sizeof(GpPointF), "curves are handed to GDI+ as they are");

namespace {

GpImage* AsImage(GpBitmap* bitmap) { return reinterpret_cast<GpImage*>(bitmap); }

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
  // is written once into this row and tiled down the chart. Filling the band
  // with a line gradient gives the same pixels (to a level) at several times
  // the cost, and a line gradient of 47 stops costs more than the band itself.
  GpBitmap* row = nullptr;
  int width = 0;
  int height = 0;
};

void PaintBitmapDeleter::operator()(PaintBitmap* bitmap) const {
  if (bitmap == nullptr) return;
  if (bitmap->bitmap != nullptr) GdipDisposeImage(AsImage(bitmap->bitmap));
  if (bitmap->row != nullptr) GdipDisposeImage(AsImage(bitmap->row));
  delete bitmap;
}

namespace {

// Bytes to floats of byte / 255, four at a time where the CPU allows.
constexpr float kByteScale = 0.003921569f;  // the float nearest 1 / 255

void BytesToUnitFloats(const unsigned char* in, float* out, std::size_t count) {
  std::size_t i = 0;
#if defined(ORVANTO_CHART_SSE2)
  const __m128 scale = _mm_set1_ps(kByteScale);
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
  for (; i < count; ++i) out[i] = static_cast<float>(in[i]) * kByteScale;
}


#if defined(ORVANTO_CHART_SSE2)
// Sixteen bytes at a time; returns how many were blended.
std::size_t BlendBlocksSse2(float* canvas, const unsigned char* in, std::size_t count, float keep, float take) {
  const __m128 scale = _mm_set1_ps(kByteScale);
  const __m128 k = _mm_set1_ps(keep);
  const __m128 t = _mm_set1_ps(take);
  const __m128i zero = _mm_setzero_si128();
  auto step = [&](float* c, __m128i quad) {
    const __m128 l = _mm_mul_ps(_mm_cvtepi32_ps(quad), scale);
    _mm_storeu_ps(c, _mm_add_ps(_mm_mul_ps(k, _mm_loadu_ps(c)), _mm_mul_ps(t, l)));
  };
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
    const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
    step(canvas + i, _mm_unpacklo_epi16(lo, zero));
    step(canvas + i + 4, _mm_unpackhi_epi16(lo, zero));
    step(canvas + i + 8, _mm_unpacklo_epi16(hi, zero));
    step(canvas + i + 12, _mm_unpackhi_epi16(hi, zero));
  }
  return i;
}
#endif

// The blend's AVX2 version does eight floats at a time: the same operations
// in the same order (no fused multiply-add), so the same floats.
#if defined(ORVANTO_CHART_SSE2) && defined(ORVANTO_CHART_CLONES)
#define ORVANTO_CHART_PAINT_AVX2 1

__attribute__((target("default"))) std::size_t BlendBlocks(float* canvas, const unsigned char* in,
                                                           std::size_t count, float keep, float take) {
  return BlendBlocksSse2(canvas, in, count, keep, take);
}

__attribute__((target("avx2"))) std::size_t BlendBlocks(float* canvas, const unsigned char* in, std::size_t count,
                                                        float keep, float take) {
  const __m256 scale = _mm256_set1_ps(kByteScale);
  const __m256 k = _mm256_set1_ps(keep);
  const __m256 t = _mm256_set1_ps(take);
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
    const __m256 l = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(eight)), scale);
    _mm256_storeu_ps(canvas + i, _mm256_add_ps(_mm256_mul_ps(k, _mm256_loadu_ps(canvas + i)), _mm256_mul_ps(t, l)));
  }
  return i;
}
#endif

}  // namespace

void BlendBytesPortable(float* canvas, const unsigned char* in, std::size_t count, float keep, float take) {
  for (std::size_t i = 0; i < count; ++i) {
    const float l = static_cast<float>(in[i]) * kByteScale;
    canvas[i] = keep * canvas[i] + take * l;
  }
}

void BlendBytes(float* canvas, const unsigned char* in, std::size_t count, float keep, float take) {
  std::size_t i = 0;
#if defined(ORVANTO_CHART_PAINT_AVX2)
  i = BlendBlocks(canvas, in, count, keep, take);
#elif defined(ORVANTO_CHART_SSE2)
  i = BlendBlocksSse2(canvas, in, count, keep, take);
#endif
  BlendBytesPortable(canvas + i, in + i, count - i, keep, take);
}

void GradientRow(const GradientStops& stops, int width, std::uint32_t* row) {
  const std::size_t n = std::min(stops.positions.size(), stops.colours.size());
  if (width <= 0) return;
  if (n == 0) {
    std::fill(row, row + width, 0u);
    return;
  }
  // Channels in word order (blue, green, red, alpha), interpolated straight
  // and premultiplied per pixel, as GDI+ does.
  const auto straight = [](std::uint32_t c, float* v) {
    for (int ch = 0; ch < 4; ++ch) v[ch] = static_cast<float>((c >> (8 * ch)) & 0xffu);
  };
  bool opaque = true;
  for (std::size_t k = 0; k < n; ++k) opaque = opaque && (stops.colours[k] >> 24) == 0xffu;
  const float scale = 1.0f / static_cast<float>(width);
  std::size_t k = 0;  // the last stop at or before the pixel centre
  int i = 0;
  while (i < width) {
    float t = (static_cast<float>(i) + 0.5f) * scale;
    while (k + 1 < n && stops.positions[k + 1] <= t) ++k;
    // The pixels up to the next stop share one interval.
    float from[4], step[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    straight(stops.colours[k], from);
    float start = stops.positions[k];
    int end = width;
    if (k + 1 < n) {
      const float next = stops.positions[k + 1];
      float to[4];
      straight(stops.colours[k + 1], to);
      if (next > start) {
        for (int ch = 0; ch < 4; ++ch) step[ch] = (to[ch] - from[ch]) / (next - start);
      }
      // The first pixel whose centre reaches the next stop.
      end = i + 1;
      while (end < width && (static_cast<float>(end) + 0.5f) * scale < next) ++end;
    }
    if (t < start) start = t;  // before the first stop: its colour
    for (; i < end; ++i) {
      t = (static_cast<float>(i) + 0.5f) * scale;
      const float d = t - start;
      float v[4];
      for (int ch = 0; ch < 4; ++ch) v[ch] = from[ch] + step[ch] * d;
      if (!opaque) {
        for (int ch = 0; ch < 3; ++ch) v[ch] *= v[3] * (1.0f / 255.0f);
      }
      std::uint32_t word = 0;
      for (int ch = 0; ch < 4; ++ch) word |= static_cast<std::uint32_t>(static_cast<int>(v[ch] + 0.5f)) << (8 * ch);
      row[i] = word;
    }
  }
}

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
    std::unique_ptr<PaintBitmap, PaintBitmapDeleter> fresh(new PaintBitmap{nullptr, nullptr, w, h});
    GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppPARGB, nullptr, &fresh->bitmap);
    GdipCreateBitmapFromScan0(w, 1, 0, PixelFormat32bppPARGB, nullptr, &fresh->row);
    paint_bitmap_ = std::move(fresh);
  }
  GpBitmap* bitmap = paint_bitmap_->bitmap;
  GpGraphics* graphics = nullptr;
  if (bitmap && paint_bitmap_->row && GdipGetImageGraphicsContext(AsImage(bitmap), &graphics) == Ok && graphics) {
    GdipGraphicsClear(graphics, 0);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipSetCompositingMode(graphics, CompositingModeSourceOver);
    TrackStats stats;
    bezier_cache_.resize(kTracks + 1);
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

      BezierCache& cache = bezier_cache_[static_cast<std::size_t>(c)];
      const bool pchip = pchipCurves();
      const bool cached = cache.width == w && cache.height == h && cache.pchip == pchip &&
                          cache.points == stats.previous_points;
      Curve q = cached ? std::move(cache.bezier) : curveToBezier(stats.previous_points, w, h);
      const Curve p = curveToBezier(stats.points, w, h);
      cache.points = stats.points;
      cache.bezier = p;
      cache.width = w;
      cache.height = h;
      cache.pchip = pchip;
      std::reverse(q.begin(), q.end());
      GpPath* path = nullptr;
      if (GdipCreatePath(FillModeAlternate, &path) != Ok || !path) continue;
      GdipAddPathBeziers(path, reinterpret_cast<const GpPointF*>(p.data()), static_cast<INT>(p.size()));
      GdipAddPathBeziers(path, reinterpret_cast<const GpPointF*>(q.data()), static_cast<INT>(q.size()));
      GdipClosePathFigures(path);

      const GradientStops stops = ComputeStops(stats, c, weight, w, h);
      BitmapData row{};
      const GpRect row_rect(0, 0, w, 1);
      if (GdipBitmapLockBits(paint_bitmap_->row, &row_rect, ImageLockModeWrite, PixelFormat32bppPARGB, &row) != Ok) {
        GdipDeletePath(path);
        continue;
      }
      GradientRow(stops, w, static_cast<std::uint32_t*>(row.Scan0));
      GdipBitmapUnlockBits(paint_bitmap_->row, &row);
      GpTexture* texture = nullptr;
      if (GdipCreateTexture(AsImage(paint_bitmap_->row), WrapModeTile, &texture) == Ok && texture) {
        GdipFillPath(graphics, reinterpret_cast<GpBrush*>(texture), path);
        GdipDeleteBrush(reinterpret_cast<GpBrush*>(texture));
      }
      GdipDeletePath(path);
    }
    GdipDeleteGraphics(graphics);
  }

  const double a = FadeFactor(elapsed_, persistence_);
  const float keep = static_cast<float>(a);
  const float take = static_cast<float>(1.0 - a);
  // The painted bytes are blended into the canvas as they are read, with no
  // float copy of the layer between (that copy cost as much as the blend).
  BitmapData locked{};
  const GpRect whole(0, 0, w, h);
  // In the bitmap's own format GDI+ hands out its pixels, with no copy.
  const bool read =
      bitmap && GdipBitmapLockBits(bitmap, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &locked) == Ok;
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
