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

// Premultiplied source (already scaled by coverage) over destination.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t keep = 255 - (src >> 24);
  if (keep == 0) return src;
  return AddUn8x4(src, MulUn8x4(dst, keep));
}

struct Span {
  int x;
  int len;
  std::uint32_t coverage;  // 1..255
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

void RenderSpans(const SpanTarget& t, int y, const std::vector<Span>& spans) {
  const int count = static_cast<int>(spans.size());
  auto* row = reinterpret_cast<std::uint32_t*>(t.data + static_cast<std::ptrdiff_t>(y) * t.stride);
  if (t.texture == nullptr) {
    for (int i = 0; i < count; ++i) {
      const Span& s = spans[i];
      const std::uint32_t src = s.coverage == 255 ? t.colour : MulUn8x4(t.colour, s.coverage);
      std::uint32_t* p = row + s.x;
      for (int k = 0; k < s.len; ++k) p[k] = Over(src, p[k]);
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
  for (int i = 0; i < count; ++i) {
    const Span& s = spans[i];
    std::uint32_t* p = row + s.x;
    const std::uint32_t coverage = s.coverage;
    int k = 0;
    int u = 0;
    if (t.repeat) {
      u = base + s.x;
      if (u >= t.texture_width) u %= t.texture_width;
    } else {
      // Only the part of the span over the texture.
      const long long first = -(s.x + t.offset_x), last = t.texture_width - (s.x + t.offset_x);
      k = static_cast<int>(first > 0 ? first : 0);
      const int end = static_cast<int>(last < s.len ? (last > 0 ? last : 0) : s.len);
      if (k >= end) continue;
      u = static_cast<int>(s.x + t.offset_x + k);
      p += k;
      for (int j = 0, n = end - k; j < n; ++j, ++u) {
        const std::uint32_t src = texture_row[u];
        p[j] = Over(coverage == 255 ? src : MulUn8x4(src, coverage), p[j]);
      }
      continue;
    }
    for (; k < s.len; ++k) {
      const std::uint32_t src = texture_row[u];
      p[k] = Over(coverage == 255 ? src : MulUn8x4(src, coverage), p[k]);
      if (++u == t.texture_width) u = 0;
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

struct Cell {
  int x;  // -1 collects everything left of the surface
  float area;
  float cover;
};

// Buffers kept between fills, so that a fill allocates nothing once warm.
struct Scratch {
  std::vector<std::vector<Cell>> rows;  // cells by pixel row
  std::vector<Span> spans;
  std::vector<PointF> device;
};

class CellRaster {
 public:
  CellRaster(int width, int height, Scratch& scratch)
      : width_(width), height_(height), rows_(scratch.rows), scratch_(scratch) {
    if (rows_.size() < static_cast<size_t>(height)) rows_.resize(static_cast<size_t>(height));
  }
  // Cells left behind by a fill that was not swept must not reach the next.
  ~CellRaster() {
    for (int y = first_; y <= last_; ++y) rows_[static_cast<size_t>(y)].clear();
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
    if (y1 <= 0 || y0 >= height_) return;
    const double dxdy = (x1 - x0) / (y1 - y0);
    const double top = std::max(y0, 0.0), bottom = std::min(y1, static_cast<double>(height_));
    int row = Floor(top);
    double ya = top;
    double xa = x0 + (ya - y0) * dxdy;
    while (ya < bottom) {
      const double yb = std::min(bottom, static_cast<double>(row) + 1.0);
      const double xb = x0 + (yb - y0) * dxdy;
      RowPiece(row, xa, xb, (yb - ya) * sign);
      ya = yb;
      xa = xb;
      ++row;
    }
  }

  void Cubic(PointF p0, PointF p1, PointF p2, PointF p3, double tolerance) {
    // Uniform steps: the chord error is at most 3/4 of the larger second
    // difference over the square of the step count.
    const double ddx = std::max(std::fabs(p0.X - 2.0 * p1.X + p2.X), std::fabs(p1.X - 2.0 * p2.X + p3.X));
    const double ddy = std::max(std::fabs(p0.Y - 2.0 * p1.Y + p2.Y), std::fabs(p1.Y - 2.0 * p2.Y + p3.Y));
    const double dd = std::hypot(ddx, ddy);
    const int steps = static_cast<int>(std::clamp(std::ceil(std::sqrt(0.75 * dd / tolerance)), 1.0, 4096.0));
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
  int FirstRow() const { return first_; }
  int LastRow() const { return last_; }

  // Rows of spans, top to bottom, to the sink.
  template <typename Sink>
  void Sweep(bool even_odd, Sink&& sink) {
    if (first_ > last_) return;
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
    std::vector<Span>& spans = scratch_.spans;
    for (int y = first_; y <= last_; ++y) {
      std::vector<Cell>& cells = rows_[static_cast<size_t>(y)];
      if (cells.empty()) continue;
      Cell* begin = cells.data();
      Cell* end = begin + cells.size();
      // Rows hold a few cells, mostly in order already.
      if (end - begin <= 32) {
        for (Cell* i = begin + 1; i < end; ++i) {
          const Cell v = *i;
          Cell* j = i;
          for (; j > begin && (j - 1)->x > v.x; --j) *j = *(j - 1);
          *j = v;
        }
      } else {
        std::sort(begin, end, [](const Cell& a, const Cell& b) { return a.x < b.x; });
      }
      spans.clear();
      float acc = 0;
      for (Cell* c = begin; c != end;) {
        const int x = c->x;
        float area = 0, cover = 0;
        for (; c != end && c->x == x; ++c) {
          area += c->area;
          cover += c->cover;
        }
        if (x >= 0) {
          const std::uint32_t own = coverage(acc + area);
          if (own != 0) spans.push_back(Span{x, 1, own});
        }
        acc += cover;
        // The run up to the next cell (or the surface's edge).
        const int run_end = c != end ? c->x : width_;
        const int run_start = x + 1;
        if (run_end > run_start) {
          const std::uint32_t run = coverage(acc);
          if (run != 0) spans.push_back(Span{run_start, run_end - run_start, run});
        }
      }
      cells.clear();
      if (!spans.empty()) sink(y, spans);
    }
    first_ = height_;
    last_ = -1;
  }

 private:
  void Add(int row, int column, double area, double cover) {
    std::vector<Cell>& cells = rows_[static_cast<size_t>(row)];
    // Consecutive edges often end and start in the same pixel.
    if (!cells.empty() && cells.back().x == column) {
      cells.back().area += static_cast<float>(area);
      cells.back().cover += static_cast<float>(cover);
      return;
    }
    if (cells.empty()) {
      first_ = std::min(first_, row);
      last_ = std::max(last_, row);
    }
    cells.push_back(Cell{column, static_cast<float>(area), static_cast<float>(cover)});
  }

  // An edge's part within one pixel row, from x = xa to xb, dy high (signed).
  void RowPiece(int row, double xa, double xb, double dy) {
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
    const double visible_right = std::min(right, static_cast<double>(width_));
    int column = Floor(left);
    const int last = Floor(right);
    if (column == last) {
      Add(row, column, dy * (column + 1.0 - 0.5 * (left + right)), dy);
      return;
    }
    const double per_x = dy / (right - left);
    double x = left;
    while (x < visible_right) {
      const double next = std::min(right, static_cast<double>(column) + 1.0);
      const double part = per_x * (next - x);
      Add(row, column, part * (column + 1.0 - 0.5 * (x + next)), part);
      x = next;
      ++column;
    }
  }

  int width_, height_;
  int first_ = height_, last_ = -1;  // rows holding cells
  std::vector<std::vector<Cell>>& rows_;
  Scratch& scratch_;
};

}  // namespace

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
  for (size_t i = 0; i < n; ++i) {
    double x = path.points[i].X, y = path.points[i].Y;
    cairo_matrix_transform_point(&user_to_device, &x, &y);
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return false;
    device[i] = PointF(static_cast<REAL>(x), static_cast<REAL>(y));
  }
  CellRaster raster(width, height, scratch);
  // The figures as PathData::AppendTo walks them, each closed for the fill.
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

  if (raster.Empty()) return true;
  // Any other brush is first painted by cairo over the rows the fill
  // touches, whole rows from column 0, so that its pixels are the ones
  // cairo's own fill would have taken (gradients are sampled the same way).
  cairo_surface_t* painted = nullptr;
  if (!direct) {
    const int rows = raster.LastRow() - raster.FirstRow() + 1;
    painted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows);
    if (cairo_surface_status(painted) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(painted);
      return false;
    }
    cairo_t* pc = cairo_create(painted);
    cairo_translate(pc, 0, -raster.FirstRow());
    cairo_transform(pc, &user_to_device);
    cairo_pattern_t* pattern = brush->Pattern();
    cairo_set_source(pc, pattern);
    cairo_set_operator(pc, CAIRO_OPERATOR_SOURCE);
    cairo_paint(pc);
    cairo_pattern_destroy(pattern);
    const bool ok = cairo_status(pc) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(pc);
    cairo_surface_flush(painted);
    if (!ok) {
      cairo_surface_destroy(painted);
      return false;
    }
    target.texture = cairo_image_surface_get_data(painted);
    target.texture_stride = cairo_image_surface_get_stride(painted);
    target.texture_width = width;
    target.texture_height = rows;
    target.offset_x = 0;
    target.offset_y = -raster.FirstRow();
    target.repeat = false;
  }
  cairo_surface_flush(surface);
  target.data = cairo_image_surface_get_data(surface);
  target.stride = cairo_image_surface_get_stride(surface);
  if (target.data != nullptr) {
    raster.Sweep(path.fill_mode == FillModeAlternate,
                 [&](int y, const std::vector<Span>& spans) { RenderSpans(target, y, spans); });
  }
  if (painted != nullptr) cairo_surface_destroy(painted);
  if (target.data == nullptr) return false;
  cairo_surface_mark_dirty(surface);
  return true;
}

}  // namespace detail
}  // namespace Gdiplus
