// Anti-aliased path fills by exact cell coverage, composited here span by
// span. cairo's image backend samples each pixel row 15 times and composites
// every row through pixman, which for long outlines crossing many rows (the
// chart's bands) costs several times the drawing itself. Here each edge adds
// its exact signed area to the cells it crosses, once; a sweep along each row
// turns the cells into runs of equal coverage.
// Taken for unclipped OVER onto a 32-bit ARGB surface; other fills go
// through cairo as before. Solid colours and textures whose pixels map one
// to one onto device pixels are read directly; other brushes are painted by
// cairo first.
// Coverage is the signed area under the outline, so a pixel holding an
// intersection of edges gets the mean winding there, not the share of its
// area inside: the usual approximation of area rasterisers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "internal.h"
#include "span_blend.h"

// Where the platform picks between function versions at load time (ELF
// ifuncs, GCC); clang 14 emits the resolver but not the versions, and
// sanitizer builds keep one version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define HX_SPAN_VERSIONS 1
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#define HX_SPAN_SSE2 1
#include <emmintrin.h>
#endif

namespace Gdiplus {
namespace detail {
namespace {

// Four channels times a / 255, two at a time, rounded as pixman rounds.
inline std::uint32_t MulUn8x4(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0x00ff00ffu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  std::uint32_t ag = ((x >> 8) & 0x00ff00ffu) * a + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

// Four channels added, each saturating at 255.
inline std::uint32_t AddUn8x4(std::uint32_t x, std::uint32_t y) {
  std::uint32_t rb = (x & 0x00ff00ffu) + (y & 0x00ff00ffu);
  rb |= 0x01000100u - ((rb >> 8) & 0x00ff00ffu);
  std::uint32_t ag = ((x >> 8) & 0x00ff00ffu) + ((y >> 8) & 0x00ff00ffu);
  ag |= 0x01000100u - ((ag >> 8) & 0x00ff00ffu);
  return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
}

// Premultiplied source (already scaled by coverage) over destination. An
// opaque source needs no test: dst x 0 / 255 rounds to 0 in every channel.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  return AddUn8x4(src, MulUn8x4(dst, 255 - (src >> 24)));
}

}  // namespace

void BlendTextureRunPortable(std::uint32_t* __restrict p, const std::uint32_t* __restrict src,
                             const std::uint32_t* __restrict coverage, int n) {
  for (int k = 0; k < n; ++k) p[k] = Over(MulUn8x4(src[k], coverage[k]), p[k]);
}

void BlendSolidRunPortable(std::uint32_t* __restrict p, std::uint32_t src, const std::uint32_t* __restrict coverage,
                           int n) {
  for (int k = 0; k < n; ++k) p[k] = Over(MulUn8x4(src, coverage[k]), p[k]);
}

// The blends' AVX2 version does eight pixels at a time in 16-bit lanes, a
// masked block for the last few: the same integer steps as MulUn8x4, Over
// and AddUn8x4, so the same bytes. Most spans of a thin fill are a few
// pixels long, so the short ones take it too.
#if defined(HX_SPAN_VERSIONS)
namespace {

// x * a / 255 per 16-bit lane, rounded as MulUn8x4 rounds.
__attribute__((target("avx2"))) inline __m256i MulUn16(__m256i x, __m256i a) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels: src times the coverage, over dst. coverage holds one 32-bit
// value per pixel.
__attribute__((target("avx2"))) inline __m256i OverEight(__m256i src, __m256i coverage, __m256i dst) {
  const __m256i zero = _mm256_setzero_si256();
  // Each pixel's coverage in its four 16-bit lanes, for the low and the high
  // pixel pair of each 128-bit lane as unpacklo/unpackhi hold them.
  const __m256i spread_lo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0, -1, 0,
                                             -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
  const __m256i spread_hi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, 8, -1, 8,
                                             -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
  const __m256i s_lo = MulUn16(_mm256_unpacklo_epi8(src, zero), _mm256_shuffle_epi8(coverage, spread_lo));
  const __m256i s_hi = MulUn16(_mm256_unpackhi_epi8(src, zero), _mm256_shuffle_epi8(coverage, spread_hi));
  // 255 - the scaled source's alpha, in each channel's lane.
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i a_lo = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s_lo, 0xff), 0xff));
  const __m256i a_hi = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s_hi, 0xff), 0xff));
  const __m256i d_lo = MulUn16(_mm256_unpacklo_epi8(dst, zero), a_lo);
  const __m256i d_hi = MulUn16(_mm256_unpackhi_epi8(dst, zero), a_hi);
  return _mm256_adds_epu8(_mm256_packus_epi16(s_lo, s_hi), _mm256_packus_epi16(d_lo, d_hi));
}

__attribute__((target("avx2"))) inline __m256i TailMask(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The pixels of a run in blocks of eight and a masked rest; the source
// gives each block's eight source pixels (a mask: only those it selects).
template <typename Source>
__attribute__((target("avx2"))) inline void BlendRunAvx2(std::uint32_t* p, const std::uint32_t* coverage, int n,
                                                         const Source& source) {
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    auto* at = reinterpret_cast<__m256i*>(p + k);
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coverage + k));
    _mm256_storeu_si256(at, OverEight(source.Block(k), c, _mm256_loadu_si256(at)));
  }
  if (k < n) {
    const __m256i mask = TailMask(n - k);
    auto* at = reinterpret_cast<int*>(p + k);
    const __m256i c = _mm256_maskload_epi32(reinterpret_cast<const int*>(coverage + k), mask);
    _mm256_maskstore_epi32(at, mask, OverEight(source.Rest(k, mask), c, _mm256_maskload_epi32(at, mask)));
  }
}

struct Texels {
  const std::uint32_t* src;
  __attribute__((target("avx2"))) __m256i Block(int k) const {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
  }
  __attribute__((target("avx2"))) __m256i Rest(int k, __m256i mask) const {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(src + k), mask);
  }
};

struct Colour {
  std::uint32_t src;
  __attribute__((target("avx2"))) __m256i Block(int) const { return _mm256_set1_epi32(static_cast<int>(src)); }
  __attribute__((target("avx2"))) __m256i Rest(int, __m256i) const { return Block(0); }
};

__attribute__((target("default"))) void BlendTextureRunVersion(std::uint32_t* p, const std::uint32_t* src,
                                                                const std::uint32_t* coverage, int n) {
  BlendTextureRunPortable(p, src, coverage, n);
}

__attribute__((target("avx2"))) void BlendTextureRunVersion(std::uint32_t* p, const std::uint32_t* src,
                                                             const std::uint32_t* coverage, int n) {
  BlendRunAvx2(p, coverage, n, Texels{src});
}

__attribute__((target("default"))) void BlendSolidRunVersion(std::uint32_t* p, std::uint32_t src,
                                                              const std::uint32_t* coverage, int n) {
  BlendSolidRunPortable(p, src, coverage, n);
}

__attribute__((target("avx2"))) void BlendSolidRunVersion(std::uint32_t* p, std::uint32_t src,
                                                           const std::uint32_t* coverage, int n) {
  BlendRunAvx2(p, coverage, n, Colour{src});
}

}  // namespace
#endif

void BlendTextureRun(std::uint32_t* p, const std::uint32_t* src, const std::uint32_t* coverage, int n) {
#if defined(HX_SPAN_VERSIONS)
  BlendTextureRunVersion(p, src, coverage, n);
#else
  BlendTextureRunPortable(p, src, coverage, n);
#endif
}

void BlendSolidRun(std::uint32_t* p, std::uint32_t src, const std::uint32_t* coverage, int n) {
#if defined(HX_SPAN_VERSIONS)
  BlendSolidRunVersion(p, src, coverage, n);
#else
  BlendSolidRunPortable(p, src, coverage, n);
#endif
}

namespace {

// Pixels [x, x + len) of a row, each with its coverage in the row's
// coverage array.
struct Span {
  int x;
  int len;
};

struct SpanTarget {
  unsigned char* data = nullptr;
  int stride = 0;
  // Solid source (premultiplied) when texture is null.
  std::uint32_t colour = 0;
  const unsigned char* texture = nullptr;
  int texture_stride = 0;
  int texture_width = 0;
  int texture_height = 0;
  long long offset_x = 0;  // texture pixel = device pixel + offset
  long long offset_y = 0;
  bool repeat = true;      // false: transparent outside the texture
  int base_x = 0;          // repeating: the texture column of device column 0
};

inline int Wrap(long long v, int size) {
  long long r = v % size;
  if (r < 0) r += size;
  return static_cast<int>(r);
}

void RenderSpans(const SpanTarget& t, int y, const std::vector<Span>& spans, const std::uint32_t* coverage) {
  const int count = static_cast<int>(spans.size());
  auto* row = reinterpret_cast<std::uint32_t*>(t.data + static_cast<std::ptrdiff_t>(y) * t.stride);
  if (t.texture == nullptr) {
    for (int i = 0; i < count; ++i) {
      const Span& s = spans[i];
      std::uint32_t* p = row + s.x;
      const std::uint32_t* c = coverage + s.x;
      BlendSolidRun(p, t.colour, c, s.len);
    }
    return;
  }
  long long ty = y + t.offset_y;
  if (ty < 0 || ty >= t.texture_height) {
    if (!t.repeat) return;
    ty = Wrap(ty, t.texture_height);
  }
  const auto* texture_row =
      reinterpret_cast<const std::uint32_t*>(t.texture + static_cast<std::ptrdiff_t>(ty) * t.texture_stride);
  const int base = t.base_x;
  const int width = t.texture_width;
  for (int i = 0; i < count; ++i) {
    const Span& s = spans[i];
    std::uint32_t* p = row + s.x;
    const std::uint32_t* c = coverage + s.x;
    if (t.repeat) {
      int u = base + s.x;
      if (u >= width) u %= width;
      // In pieces that do not wrap.
      for (int left = s.len; left > 0;) {
        const int n = std::min(left, width - u);
        BlendTextureRun(p, texture_row + u, c, n);
        p += n;
        c += n;
        left -= n;
        u = 0;
      }
    } else {
      // Only the part of the span over the texture.
      const long long first = -(s.x + t.offset_x), last = width - (s.x + t.offset_x);
      const int k = static_cast<int>(first > 0 ? first : 0);
      const int end = static_cast<int>(last < s.len ? (last > 0 ? last : 0) : s.len);
      if (k >= end) continue;
      BlendTextureRun(p + k, texture_row + (s.x + t.offset_x + k), c + k, end - k);
    }
  }
}

// The colour as cairo hands a solid source to pixman: 16 bits premultiplied
// per channel, then the top 8.
std::uint32_t CairoPremultiplied(ARGB c) {
  const double a = ((c >> 24) & 0xff) / 255.0;
  auto channel = [&](double v) {
    const auto s = static_cast<std::uint32_t>(v * 65535.0 + 0.5);
    return s >> 8;
  };
  return channel(a) << 24 | channel(((c >> 16) & 0xff) / 255.0 * a) << 16 |
         channel(((c >> 8) & 0xff) / 255.0 * a) << 8 | channel((c & 0xff) / 255.0 * a);
}

bool IsIntegerTranslation(const cairo_matrix_t& m, long long* dx, long long* dy) {
  if (m.xx != 1.0 || m.yx != 0.0 || m.xy != 0.0 || m.yy != 1.0) return false;
  if (!(std::fabs(m.x0) < 1e9 && std::fabs(m.y0) < 1e9)) return false;
  if (m.x0 != std::floor(m.x0) || m.y0 != std::floor(m.y0)) return false;
  *dx = static_cast<long long>(m.x0);
  *dy = static_cast<long long>(m.y0);
  return true;
}

// The brush as a span source, or false where only cairo can draw it.
bool SourceFor(const GpBrush* brush, const cairo_matrix_t& device_to_user, SpanTarget* target) {
  if (brush->Type() == BrushTypeSolidColor) {
    target->colour = CairoPremultiplied(static_cast<const GpSolidFill*>(brush)->color);
    return true;
  }
  if (brush->Type() != BrushTypeTextureFill) return false;
  const auto* texture = static_cast<const GpTexture*>(brush);
  if (texture->wrap != WrapModeTile && texture->wrap != WrapModeClamp) return false;
  cairo_surface_t* surface = texture->surface;
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return false;
  }
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0) return false;
  // Device to texture pixels; one to one, every device pixel centre lands on
  // a texture pixel centre and any filter gives that pixel.
  cairo_pattern_t* pattern = texture->Pattern();
  cairo_matrix_t user_to_texture;
  cairo_pattern_get_matrix(pattern, &user_to_texture);
  cairo_pattern_destroy(pattern);
  cairo_matrix_t device_to_texture;
  cairo_matrix_multiply(&device_to_texture, &device_to_user, &user_to_texture);
  if (!IsIntegerTranslation(device_to_texture, &target->offset_x, &target->offset_y)) return false;
  target->texture = cairo_image_surface_get_data(surface);
  target->texture_stride = cairo_image_surface_get_stride(surface);
  target->texture_width = width;
  target->texture_height = height;
  target->repeat = texture->wrap == WrapModeTile;
  target->base_x = Wrap(target->offset_x, width);
  return target->texture != nullptr;
}

// Signed area and cover an edge leaves in one pixel: the pixel's own value
// is the covers of the cells to its left plus its area; the pixels after it
// take the covers alone.
// floor() for the magnitudes FillPathSpans lets through (under 1e6).
inline int Floor(double v) {
  const int i = static_cast<int>(v);
  return v < i ? i - 1 : i;
}

// if_true when which holds, else if_false, by bit masks where the CPU has
// them: for choices the data makes at random, which a branch mispredicts.
inline double Pick(bool which, double if_true, double if_false) {
#if defined(HX_SPAN_SSE2)
  const __m128d mask = _mm_castsi128_pd(_mm_set1_epi64x(-static_cast<long long>(which)));
  return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(if_true)), _mm_andnot_pd(mask, _mm_set_sd(if_false))));
#else
  return which ? if_true : if_false;
#endif
}

struct Cell {
  float area = 0;
  float cover = 0;
};

// Buffers kept between fills, so that a fill allocates nothing once warm.
// The cells are dense, one per pixel of a strip of rows plus one left of
// the surface, and all zero between fills; a bit per cell says which a
// fill touched, so a row's cells come out in order without sorting.
struct Scratch {
  std::vector<Cell> cells;
  std::vector<std::uint64_t> touched;
  std::vector<Span> spans;
  std::vector<std::uint32_t> coverage;  // one row's
  std::vector<PointF> device;
};

// Cells a strip may hold: the whole of a chart-sized surface in one strip,
// a few megabytes at most however large the surface.
constexpr int kStripCells = 1 << 18;

// Zero coverage over this many pixels or more is skipped, not blended.
constexpr int kGap = 32;

inline int StripRows(int width, int height) {
  return std::clamp(kStripCells / (width + 1), 1, height);
}

inline int CountLeadingZeros(std::uint64_t v) {
#if defined(__GNUC__)
  return __builtin_clzll(v);
#else
  int n = 0;
  for (std::uint64_t top = std::uint64_t{1} << 63; (v & top) == 0; top >>= 1) ++n;
  return n;
#endif
}

inline int CountTrailingZeros(std::uint64_t v) {
#if defined(__GNUC__)
  return __builtin_ctzll(v);
#else
  int n = 0;
  while ((v & 1) == 0) {
    v >>= 1;
    ++n;
  }
  return n;
#endif
}

// The cells of pixel rows [top, bottom) of a surface width pixels wide.
class CellRaster {
 public:
  CellRaster(int width, int top, int bottom, Scratch& scratch)
      : width_(width),
        top_(top),
        bottom_(bottom),
        columns_(width + 1),
        words_((width + 1 + 63) / 64),
        first_(bottom - top),
        last_(-1) {
    const size_t rows = static_cast<size_t>(bottom - top);
    if (scratch.cells.size() < rows * columns_) scratch.cells.resize(rows * columns_);
    if (scratch.touched.size() < rows * words_) scratch.touched.resize(rows * words_);
    cells_ = scratch.cells.data();
    touched_ = scratch.touched.data();
    if (scratch.coverage.size() < static_cast<size_t>(width)) scratch.coverage.resize(static_cast<size_t>(width));
    spans_ = &scratch.spans;
    coverage_ = scratch.coverage.data();
  }
  // Cells left behind by a fill that was not swept must not reach the next.
  ~CellRaster() {
    for (int r = first_; r <= last_; ++r) {
      std::uint64_t* touched = touched_ + static_cast<size_t>(r) * words_;
      Cell* cells = cells_ + static_cast<size_t>(r) * columns_;
      for (size_t w = 0; w < words_; ++w) {
        for (std::uint64_t bits = touched[w]; bits != 0; bits &= bits - 1) {
          cells[w * 64 + static_cast<size_t>(CountTrailingZeros(bits))] = Cell{};
        }
        touched[w] = 0;
      }
    }
  }
  CellRaster(const CellRaster&) = delete;
  CellRaster& operator=(const CellRaster&) = delete;

  void Line(double x0, double y0, double x1, double y1) {
    if (y0 == y1) return;
    double sign = 1;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      sign = -1;
    }
    if (y1 <= top_ || y0 >= bottom_) return;
    const double dxdy = (x1 - x0) / (y1 - y0);
    const double top = std::max(y0, static_cast<double>(top_)), bottom = std::min(y1, static_cast<double>(bottom_));
    int row = Floor(top);
    // Rows the line may leave cells in (a superset is enough for the sweep).
    first_ = std::min(first_, row - top_);
    last_ = std::max(last_, std::min(Floor(bottom), bottom_ - 1) - top_);
    double ya = top;
    double xa = x0 + (ya - y0) * dxdy;
    RowCells at{cells_ + static_cast<size_t>(row - top_) * columns_, touched_ + static_cast<size_t>(row - top_) * words_};
    while (ya < bottom) {
      const double yb = std::min(bottom, static_cast<double>(row) + 1.0);
      const double xb = x0 + (yb - y0) * dxdy;
      RowPiece(at, xa, xb, (yb - ya) * sign);
      ya = yb;
      xa = xb;
      ++row;
      at.cells += columns_;
      at.touched += words_;
    }
  }

  void Cubic(PointF p0, PointF p1, PointF p2, PointF p3, double tolerance) {
    // A curve lies within its control points: wholly above or below the
    // strip it adds nothing.
    const float low = std::min(std::min(p0.Y, p1.Y), std::min(p2.Y, p3.Y));
    const float high = std::max(std::max(p0.Y, p1.Y), std::max(p2.Y, p3.Y));
    if (high <= top_ || low >= bottom_) return;
    // Uniform steps: the chord error is at most 3/4 of the larger second
    // difference over the square of the step count.
    const double ddx = std::max(std::fabs(p0.X - 2.0 * p1.X + p2.X), std::fabs(p1.X - 2.0 * p2.X + p3.X));
    const double ddy = std::max(std::fabs(p0.Y - 2.0 * p1.Y + p2.Y), std::fabs(p1.Y - 2.0 * p2.Y + p3.Y));
    // Coordinates are under 1e6 here, so the plain root cannot overflow.
    const double dd = std::sqrt(ddx * ddx + ddy * ddy);
    const int steps = detail::ClampedCount(std::ceil(std::sqrt(0.75 * dd / tolerance)), 1, 4096);
    double px = p0.X, py = p0.Y;
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps, u = 1.0 - t;
      const double a = u * u * u, b = 3.0 * u * u * t, c = 3.0 * u * t * t, d = t * t * t;
      const double x = i == steps ? p3.X : a * p0.X + b * p1.X + c * p2.X + d * p3.X;
      const double y = i == steps ? p3.Y : a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y;
      Line(px, py, x, y);
      px = x;
      py = y;
    }
  }

  bool Empty() const { return first_ > last_; }
  int FirstRow() const { return top_ + first_; }
  int LastRow() const { return top_ + last_; }

  // Rows of spans, top to bottom, to the sink; leaves every cell zero.
  template <typename Sink>
  void Sweep(bool even_odd, Sink&& sink) {
    auto coverage = [even_odd](float v) {
      float a = std::fabs(v);
      if (a > 1.0f) {
        if (even_odd) {
          // Winding 2 is outside, 3 inside again: a triangle wave of period 2.
          a -= 2.0f * std::floor(0.5f * a);
          if (a > 1.0f) a = 2.0f - a;
        } else {
          a = 1.0f;
        }
      }
      return static_cast<std::uint32_t>(a * 255.0f + 0.5f);
    };
    std::vector<Span>& spans = *spans_;
    std::uint32_t* const values = coverage_;
    for (int r = first_; r <= last_; ++r) {
      std::uint64_t* touched = touched_ + static_cast<size_t>(r) * words_;
      Cell* cells = cells_ + static_cast<size_t>(r) * columns_;
      spans.clear();
      // Pixels go to spans with their coverage; runs of zero coverage long
      // enough to be worth a gap end a span.
      int open = -1;  // first pixel of the open span
      float acc = 0;
      int next = 0;  // first pixel not yet given a coverage
      auto run = [&](int end) {
        const std::uint32_t value = coverage(acc);
        if (value == 0 && end - next >= kGap) {
          if (open >= 0) spans.push_back(Span{open, next - open});
          open = -1;
        } else if (value != 0 || open >= 0) {
          if (open < 0) open = next;
          std::fill(values + next, values + end, value);
        }
      };
      // Within a word's touched cells every pixel is worked out, untouched
      // ones too (their cells are zero, so the sums are the same): a branch
      // per touched cell cost more than the pixels between.
      for (size_t w = 0; w < words_; ++w) {
        const std::uint64_t bits = touched[w];
        if (bits == 0) continue;
        touched[w] = 0;
        size_t index = w * 64 + static_cast<size_t>(CountTrailingZeros(bits));
        const size_t end = w * 64 + 64 - static_cast<size_t>(CountLeadingZeros(bits));
        if (index == 0) {  // left of the surface: only its cover
          acc += cells[0].cover;
          cells[0] = Cell{};
          index = 1;
          next = 0;
          if (end == 1) continue;
        }
        const int first = static_cast<int>(index) - 1;
        // The run from the previous cell up to this one.
        if (first > next) run(first);
        std::uint32_t any = 0;
        for (size_t i = index; i < end; ++i) {
          const Cell cell = cells[i];
          cells[i] = Cell{};
          const std::uint32_t own = coverage(acc + cell.area);
          values[i - 1] = own;
          any |= own;
          acc += cell.cover;
        }
        if (open < 0 && any != 0) open = first;
        next = static_cast<int>(end) - 1;
      }
      // The run from the last cell to the surface's edge.
      if (width_ > next) {
        run(width_);
        next = width_;
      }
      if (open >= 0) spans.push_back(Span{open, next - open});
      if (!spans.empty()) sink(top_ + r, spans, static_cast<const std::uint32_t*>(values));
    }
    first_ = bottom_ - top_;
    last_ = -1;
  }

 private:
  // One row's cells and touched bits (column -1 collects everything left of
  // the surface).
  struct RowCells {
    Cell* cells;
    std::uint64_t* touched;
  };

  static void Add(RowCells at, int column, double area, double cover) {
    const size_t index = static_cast<size_t>(column + 1);
    Cell& cell = at.cells[index];
    cell.area += static_cast<float>(area);
    cell.cover += static_cast<float>(cover);
    at.touched[index / 64] |= std::uint64_t{1} << (index % 64);
  }

  // The area a piece of height part leaves in pixel column, crossing it from
  // x = x0 to x1: the part of the pixel right of it.
  static double PixelArea(double part, int column, double x0, double x1) {
    return part * (column + 1.0 - 0.5 * (x0 + x1));
  }

  // Add without the touched bit, for a piece that marks its cells at once.
  static void AddCells(RowCells at, int column, double area, double cover) {
    Cell& cell = at.cells[static_cast<size_t>(column + 1)];
    cell.area += static_cast<float>(area);
    cell.cover += static_cast<float>(cover);
  }

  // Marks cells [first, last] touched, a word at a time.
  static void Touch(RowCells at, size_t first, size_t last) {
    constexpr std::uint64_t kAll = ~std::uint64_t{0};
    const size_t w0 = first / 64, w1 = last / 64;
    if (w0 == w1) {
      at.touched[w0] |= (kAll >> (63 - (last - first))) << (first % 64);
      return;
    }
    at.touched[w0] |= kAll << (first % 64);
    for (size_t w = w0 + 1; w < w1; ++w) at.touched[w] = kAll;
    at.touched[w1] |= kAll >> (63 - last % 64);
  }

  // An edge's part within one pixel row, from x = xa to xb, dy high (signed).
  void RowPiece(RowCells row, double xa, double xb, double dy) {
    double left = std::min(xa, xb), right = std::max(xa, xb);
    if (left >= width_) return;  // right of the surface: changes no pixel on it
    const double span = right - left;
    if (left < 0) {
      // The part left of the surface adds its cover to every pixel on it.
      const double cut = std::min(right, 0.0);
      const double part = span > 0 ? dy * (cut - left) / span : dy;
      Add(row, -1, 0, part);
      if (right <= 0) return;
      dy -= part;
      left = 0;
    }
    int column = Floor(left);
    if (right < column + 2.0 && column + 1 < width_) {
      // One pixel or two, told apart without a branch (which a piece of a
      // steep edge is, is all but random): both sums are worked out, and in
      // the one-pixel case the second cell takes zero.
      const double first_next = column + 1.0;
      const double per_x = dy / (right - left);  // unused (and maybe not finite) for one pixel
      const double first_part = per_x * (first_next - left);
      const double part = per_x * (right - first_next);
      const bool one = right < first_next;
      const double area0 = Pick(one, PixelArea(dy, column, left, right), PixelArea(first_part, column, left, first_next));
      const double cover0 = Pick(one, dy, first_part);
      const double area1 = Pick(one, 0.0, PixelArea(part, column + 1, first_next, right));
      const double cover1 = Pick(one, 0.0, part);
      const size_t index = static_cast<size_t>(column + 1);
      Cell* cells = row.cells + index;
      cells[0].area += static_cast<float>(area0);
      cells[0].cover += static_cast<float>(cover0);
      cells[1].area += static_cast<float>(area1);
      cells[1].cover += static_cast<float>(cover1);
      const std::uint64_t second = static_cast<std::uint64_t>(right >= first_next);
      row.touched[index / 64] |= std::uint64_t{1} << (index % 64);
      row.touched[(index + 1) / 64] |= second << ((index + 1) % 64);
      return;
    }
    if (right < column + 1.0) {  // within the surface's last pixel
      Add(row, column, PixelArea(dy, column, left, right), dy);
      return;
    }
    const double per_x = dy / (right - left);
    // The last pixel the piece reaches on the surface.
    const int floor_right = Floor(right);
    const int last = std::min(right == floor_right ? floor_right - 1 : floor_right, width_ - 1);
    // The first pixel, from left to its right edge.
    const double first_next = column + 1.0;
    const double first_part = per_x * (first_next - left);
    AddCells(row, column, PixelArea(first_part, column, left, first_next), first_part);
    if (last > column) {
      // The whole pixels between take the same part, a whole pixel of x, and
      // half of it as area (exactly what the general sums give).
      const float whole_area = static_cast<float>(per_x * 0.5), whole_cover = static_cast<float>(per_x);
      for (int c = column + 1; c < last; ++c) {
        Cell& cell = row.cells[static_cast<size_t>(c + 1)];
        cell.area += whole_area;
        cell.cover += whole_cover;
      }
      // The last, from its left edge to right (or the surface's edge).
      const double x = last;
      const double next = std::min(right, last + 1.0);
      const double part = per_x * (next - x);
      AddCells(row, last, PixelArea(part, last, x, next), part);
    }
    Touch(row, static_cast<size_t>(column + 1), static_cast<size_t>(std::max(last, column) + 1));
  }

  int width_, top_, bottom_;
  size_t columns_, words_;
  int first_, last_;  // rows holding cells, from the strip's top
  Cell* cells_ = nullptr;
  std::uint64_t* touched_ = nullptr;
  std::vector<Span>* spans_ = nullptr;
  std::uint32_t* coverage_ = nullptr;
};

}  // namespace

// The cell generation runs in an AVX2 version too (without fused
// multiply-adds, so the same cells).
#if defined(HX_SPAN_VERSIONS)
__attribute__((target_clones("avx2", "default")))
#endif
bool FillPathSpans(GpGraphics* g, const GpBrush* brush, const PathData& path, cairo_t* cr) {
  if (g->state.compositing != CompositingModeSourceOver || !g->state.clip.infinite) return false;
  cairo_surface_t* surface = g->pixels->surface;
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return false;
  }
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0) return false;
  cairo_matrix_t user_to_device;
  cairo_get_matrix(cr, &user_to_device);
  cairo_matrix_t device_to_user = user_to_device;
  if (cairo_matrix_invert(&device_to_user) != CAIRO_STATUS_SUCCESS) return false;
  SpanTarget target;
  const bool direct = SourceFor(brush, device_to_user, &target);

  // The path in device space; far-off points (or not numbers) go to cairo.
  thread_local Scratch scratch;
  const size_t n = path.points.size();
  std::vector<PointF>& device = scratch.device;
  device.resize(n);
  double low = 0, high = 0;
  const cairo_matrix_t& m = user_to_device;
  for (size_t i = 0; i < n; ++i) {
    const double ux = path.points[i].X, uy = path.points[i].Y;
    // cairo_matrix_transform_point's arithmetic in its order, without a
    // call per point.
    const double x = (m.xx * ux + m.xy * uy) + m.x0;
    const double y = (m.yx * ux + m.yy * uy) + m.y0;
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return false;
    device[i] = PointF(static_cast<REAL>(x), static_cast<REAL>(y));
    const double stored = device[i].Y;
    low = i == 0 ? stored : std::min(low, stored);
    high = i == 0 ? stored : std::max(high, stored);
  }
  if (n == 0) return true;
  // The rows the outline can reach (curves lie within their control points).
  const int first_row = std::max(0, Floor(low));
  const int end_row = std::min(height, Floor(high) + 1);
  if (first_row >= end_row) return true;
  cairo_surface_flush(surface);
  target.data = cairo_image_surface_get_data(surface);
  target.stride = cairo_image_surface_get_stride(surface);
  if (target.data == nullptr) return false;

  // The figures as PathData::AppendTo walks them, each closed for the fill.
  auto outline = [&](CellRaster& raster) {
    constexpr double kTolerance = 0.1;  // cairo's default, in device pixels
    size_t i = 0;
    while (i < n) {
      const size_t figure = i;
      bool closed = (path.types[i] & PathPointTypeCloseSubpath) != 0;
      ++i;
      while (i < n && (path.types[i] & PathPointTypePathTypeMask) != PathPointTypeStart && !closed) {
        const BYTE type = path.types[i] & PathPointTypePathTypeMask;
        if (type == PathPointTypeBezier && i + 2 < n) {
          raster.Cubic(device[i - 1], device[i], device[i + 1], device[i + 2], kTolerance);
          closed = (path.types[i + 2] & PathPointTypeCloseSubpath) != 0;
          i += 3;
        } else {
          raster.Line(device[i - 1].X, device[i - 1].Y, device[i].X, device[i].Y);
          closed = (path.types[i] & PathPointTypeCloseSubpath) != 0;
          ++i;
        }
      }
      raster.Line(device[i - 1].X, device[i - 1].Y, device[figure].X, device[figure].Y);
    }
  };

  // Tall surfaces are filled a strip of rows at a time, walking the outline
  // once a strip.
  const int strip = StripRows(width, height);
  cairo_surface_t* painted = nullptr;
  bool ok = true;
  for (int top = first_row; top < end_row && ok; top += strip) {
    CellRaster raster(width, top, std::min(end_row, top + strip), scratch);
    outline(raster);
    if (raster.Empty()) continue;
    // Any other brush is first painted by cairo over the rows the fill
    // touches, whole rows from column 0, so that its pixels are the ones
    // cairo's own fill would have taken (gradients are sampled the same way).
    if (!direct && painted == nullptr) {
      const bool one_strip = end_row - first_row <= strip;
      const int paint_first = one_strip ? raster.FirstRow() : first_row;
      const int rows = (one_strip ? raster.LastRow() + 1 : end_row) - paint_first;
      painted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows);
      if (cairo_surface_status(painted) != CAIRO_STATUS_SUCCESS) {
        ok = false;
        break;
      }
      cairo_t* pc = cairo_create(painted);
      cairo_translate(pc, 0, -paint_first);
      cairo_transform(pc, &user_to_device);
      cairo_pattern_t* pattern = brush->Pattern();
      cairo_set_source(pc, pattern);
      cairo_set_operator(pc, CAIRO_OPERATOR_SOURCE);
      cairo_paint(pc);
      cairo_pattern_destroy(pattern);
      ok = cairo_status(pc) == CAIRO_STATUS_SUCCESS;
      cairo_destroy(pc);
      cairo_surface_flush(painted);
      if (!ok) break;
      target.texture = cairo_image_surface_get_data(painted);
      target.texture_stride = cairo_image_surface_get_stride(painted);
      target.texture_width = width;
      target.texture_height = rows;
      target.offset_x = 0;
      target.offset_y = -paint_first;
      target.repeat = false;
      if (target.texture == nullptr) {
        ok = false;
        break;
      }
    }
    raster.Sweep(path.fill_mode == FillModeAlternate,
                 [&](int y, const std::vector<Span>& spans, const std::uint32_t* coverage) {
                   RenderSpans(target, y, spans, coverage);
                 });
  }
  if (painted != nullptr) cairo_surface_destroy(painted);
  // Only a first strip can fail, before anything is drawn: cairo fills it.
  if (!ok) return false;
  cairo_surface_mark_dirty(surface);
  return true;
}

}  // namespace detail
}  // namespace Gdiplus
