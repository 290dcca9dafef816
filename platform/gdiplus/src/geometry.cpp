// Start-up and shutdown, matrices, paths and regions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

#include "internal.h"

namespace Gdiplus {
namespace detail {
namespace {

std::mutex& StartupMutex() {
  static std::mutex mutex;
  return mutex;
}
int startup_count = 0;
ULONG_PTR next_token = 1;
std::set<ULONG_PTR>& LiveTokens() {
  static std::set<ULONG_PTR> tokens;
  return tokens;
}

Status HookNotification(ULONG_PTR* token) {
  if (token == nullptr) return InvalidParameter;
  *token = 1;
  return Ok;
}
void UnhookNotification(ULONG_PTR) {}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool Initialized() {
  std::lock_guard<std::mutex> lock(StartupMutex());
  return startup_count > 0;
}

Affine Affine::Rotation(REAL degrees) {
  const double r = degrees * kPi / 180.0;
  const REAL c = static_cast<REAL>(std::cos(r));
  const REAL s = static_cast<REAL>(std::sin(r));
  return Affine{{c, s, -s, c, 0, 0}};
}

Affine Affine::Multiply(const Affine& x, const Affine& y) {
  const REAL* a = x.m;
  const REAL* b = y.m;
  Affine r;
  r.m[0] = a[0] * b[0] + a[1] * b[2];
  r.m[1] = a[0] * b[1] + a[1] * b[3];
  r.m[2] = a[2] * b[0] + a[3] * b[2];
  r.m[3] = a[2] * b[1] + a[3] * b[3];
  r.m[4] = a[4] * b[0] + a[5] * b[2] + b[4];
  r.m[5] = a[4] * b[1] + a[5] * b[3] + b[5];
  return r;
}

bool Affine::Invert() {
  const double det = static_cast<double>(m[0]) * m[3] - static_cast<double>(m[1]) * m[2];
  if (det == 0 || !std::isfinite(det)) return false;
  const double i0 = m[3] / det, i1 = -m[1] / det, i2 = -m[2] / det, i3 = m[0] / det;
  const double i4 = -(m[4] * i0 + m[5] * i2);
  const double i5 = -(m[4] * i1 + m[5] * i3);
  m[0] = static_cast<REAL>(i0);
  m[1] = static_cast<REAL>(i1);
  m[2] = static_cast<REAL>(i2);
  m[3] = static_cast<REAL>(i3);
  m[4] = static_cast<REAL>(i4);
  m[5] = static_cast<REAL>(i5);
  return true;
}

cairo_matrix_t Affine::ToCairo() const {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m[0], m[1], m[2], m[3], m[4], m[5]);
  return c;
}

void PathData::AppendTo(cairo_t* cr) const {
  const size_t n = points.size();
  size_t i = 0;
  while (i < n) {
    // One figure: a start point, then lines and Beziers until the next start.
    cairo_move_to(cr, points[i].X, points[i].Y);
    bool closed = (types[i] & PathPointTypeCloseSubpath) != 0;
    ++i;
    while (i < n && (types[i] & PathPointTypePathTypeMask) != PathPointTypeStart && !closed) {
      const BYTE type = types[i] & PathPointTypePathTypeMask;
      if (type == PathPointTypeBezier && i + 2 < n) {
        cairo_curve_to(cr, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X,
                       points[i + 2].Y);
        closed = (types[i + 2] & PathPointTypeCloseSubpath) != 0;
        i += 3;
      } else {
        cairo_line_to(cr, points[i].X, points[i].Y);
        closed = (types[i] & PathPointTypeCloseSubpath) != 0;
        ++i;
      }
    }
    if (closed) cairo_close_path(cr);
  }
}

std::vector<PathData::Polygon> PathData::Flatten(REAL tolerance, bool sources) const {
  std::vector<Polygon> out;
  const size_t n = points.size();
  size_t i = 0;
  while (i < n) {
    Polygon poly;
    poly.points.reserve(n - i);
    poly.points.push_back(points[i]);
    if (sources) {
      poly.source_index.push_back(static_cast<int>(i));
      poly.source_t.push_back(0);
    }
    bool closed = (types[i] & PathPointTypeCloseSubpath) != 0;
    ++i;
    while (i < n && (types[i] & PathPointTypePathTypeMask) != PathPointTypeStart && !closed) {
      const BYTE type = types[i] & PathPointTypePathTypeMask;
      if (type == PathPointTypeBezier && i + 2 < n) {
        const PointF p0 = points[i - 1], p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
        const double len = std::hypot(p1.X - p0.X, p1.Y - p0.Y) + std::hypot(p2.X - p1.X, p2.Y - p1.Y) +
                           std::hypot(p3.X - p2.X, p3.Y - p2.Y);
        const int steps = ClampedCount(std::ceil(std::sqrt(len / std::max(tolerance, 0.01f)) * 0.7), 2, 256);
        for (int k = 1; k <= steps; ++k) {
          const double t = static_cast<double>(k) / steps;
          const double u = 1 - t;
          const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
          poly.points.emplace_back(static_cast<REAL>(b0 * p0.X + b1 * p1.X + b2 * p2.X + b3 * p3.X),
                                   static_cast<REAL>(b0 * p0.Y + b1 * p1.Y + b2 * p2.Y + b3 * p3.Y));
          if (sources) {
            // Colours of path points interpolate along the segment from i - 1 to i + 2.
            poly.source_index.push_back(static_cast<int>(i - 1));
            poly.source_t.push_back(static_cast<float>(t));
          }
        }
        closed = (types[i + 2] & PathPointTypeCloseSubpath) != 0;
        if (sources) {
          poly.source_index.back() = static_cast<int>(i + 2);
          poly.source_t.back() = 0;
        }
        i += 3;
      } else {
        poly.points.push_back(points[i]);
        if (sources) {
          poly.source_index.push_back(static_cast<int>(i));
          poly.source_t.push_back(0);
        }
        closed = (types[i] & PathPointTypeCloseSubpath) != 0;
        ++i;
      }
    }
    poly.closed = closed;
    out.push_back(std::move(poly));
  }
  return out;
}

bool PathData::Bounds(RectF* bounds) const {
  if (points.empty()) return false;
  float x0 = REAL_MAX, y0 = REAL_MAX, x1 = -REAL_MAX, y1 = -REAL_MAX;
  for (const Polygon& poly : Flatten(0.1f, false)) {
    for (const PointF& p : poly.points) {
      x0 = std::min(x0, p.X);
      y0 = std::min(y0, p.Y);
      x1 = std::max(x1, p.X);
      y1 = std::max(y1, p.Y);
    }
  }
  *bounds = RectF(x0, y0, x1 - x0, y1 - y0);
  return true;
}

Area Area::FromPath(const PathData& path) {
  Area area;
  area.infinite = false;
  area.shapes.push_back(Shape{path, false});
  return area;
}

Area Area::FromRect(const RectF& rect) {
  PathData path;
  path.points = {PointF(rect.X, rect.Y), PointF(rect.X + rect.Width, rect.Y),
                 PointF(rect.X + rect.Width, rect.Y + rect.Height), PointF(rect.X, rect.Y + rect.Height)};
  path.types = {PathPointTypeStart, PathPointTypeLine, PathPointTypeLine,
                static_cast<BYTE>(PathPointTypeLine | PathPointTypeCloseSubpath)};
  Area area = FromPath(path);
  if (!(rect.Width > 0 && rect.Height > 0)) area.MakeEmpty();
  return area;
}

Status Area::Combine(const Area& other, CombineMode mode) {
  switch (mode) {
    case CombineModeReplace:
      *this = other;
      return Ok;
    case CombineModeIntersect:
      if (empty || other.infinite) return Ok;
      if (other.empty) {
        MakeEmpty();
        return Ok;
      }
      infinite = false;
      shapes.insert(shapes.end(), other.shapes.begin(), other.shapes.end());
      return Ok;
    case CombineModeUnion:
      if (infinite || other.empty) return Ok;
      if (other.infinite || empty) {
        *this = other;
        return Ok;
      }
      return NotImplemented;
    case CombineModeExclude:
      if (empty || other.empty) return Ok;
      if (other.infinite) {
        MakeEmpty();
        return Ok;
      }
      if (other.shapes.size() != 1) return NotImplemented;
      infinite = false;
      shapes.push_back(Shape{other.shapes[0].path, !other.shapes[0].inverted});
      return Ok;
    case CombineModeComplement: {
      Area result = other;
      if (result.Combine(*this, CombineModeExclude) != Ok) return NotImplemented;
      *this = result;
      return Ok;
    }
    default:
      return NotImplemented;
  }
}

void Area::Clip(cairo_t* cr) const {
  if (infinite) return;
  if (empty) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    return;
  }
  for (const Shape& shape : shapes) {
    cairo_new_path(cr);
    if (shape.inverted) {
      cairo_rectangle(cr, -1e6, -1e6, 2e6, 2e6);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    } else {
      cairo_set_fill_rule(cr, shape.path.fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                      : CAIRO_FILL_RULE_EVEN_ODD);
    }
    shape.path.AppendTo(cr);
    cairo_clip(cr);
  }
}

bool Area::Bounds(RectF* bounds) const {
  if (infinite) return false;
  RectF result(0, 0, 0, 0);
  bool first = true;
  for (const Shape& shape : shapes) {
    if (shape.inverted) continue;
    RectF b;
    if (!shape.path.Bounds(&b)) {
      result = RectF();
      break;
    }
    if (first) {
      result = b;
      first = false;
    } else if (!RectF::Intersect(result, result, b)) {
      result = RectF();
      break;
    }
  }
  if (empty || first) result = RectF();
  if (result.Width < 0 || result.Height < 0) result = RectF();
  *bounds = result;
  return true;
}

ARGB PremultipliedToArgb(std::uint32_t pixel) {
  const BYTE a = static_cast<BYTE>(pixel >> 24);
  return Color::MakeARGB(a, Unpremultiply(static_cast<BYTE>(pixel >> 16), a),
                         Unpremultiply(static_cast<BYTE>(pixel >> 8), a), Unpremultiply(static_cast<BYTE>(pixel), a));
}

std::uint32_t ArgbToPremultiplied(ARGB argb) {
  const BYTE a = static_cast<BYTE>(argb >> 24);
  return Color::MakeARGB(a, Premultiply(static_cast<BYTE>(argb >> 16), a), Premultiply(static_cast<BYTE>(argb >> 8), a),
                         Premultiply(static_cast<BYTE>(argb), a));
}

}  // namespace detail

using detail::Affine;

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && output == nullptr) return InvalidParameter;
  if (output != nullptr) {
    output->NotificationHook = detail::HookNotification;
    output->NotificationUnhook = detail::UnhookNotification;
  }
  std::lock_guard<std::mutex> lock(detail::StartupMutex());
  *token = detail::next_token++;
  detail::LiveTokens().insert(*token);
  ++detail::startup_count;
  return Ok;
}

// Every start-up is matched by its own shutdown. Objects still alive stay
// usable and can be deleted afterwards: nothing they hold is torn down here.
void GdiplusShutdown(ULONG_PTR token) {
  std::lock_guard<std::mutex> lock(detail::StartupMutex());
  if (detail::LiveTokens().erase(token) == 0) return;
  --detail::startup_count;
}

namespace DllExports {

void* GdipAlloc(size_t size) { return std::malloc(size); }
void GdipFree(void* ptr) { std::free(ptr); }

// ---- matrices ----
GpStatus GdipCreateMatrix(GpMatrix** matrix) {
  if (matrix == nullptr) return InvalidParameter;
  *matrix = nullptr;
  HX_REQUIRE_INIT();
  *matrix = new GpMatrix;
  return Ok;
}
GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
  if (matrix == nullptr) return InvalidParameter;
  *matrix = nullptr;
  HX_REQUIRE_INIT();
  *matrix = new GpMatrix{Affine{{m11, m12, m21, m22, dx, dy}}};
  return Ok;
}
GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone) {
  if (matrix == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpMatrix(*matrix);
  return Ok;
}
GpStatus GdipDeleteMatrix(GpMatrix* matrix) {
  if (matrix == nullptr) return InvalidParameter;
  delete matrix;
  return Ok;
}
GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  if (matrix == nullptr) return InvalidParameter;
  matrix->affine = Affine{{m11, m12, m21, m22, dx, dy}};
  return Ok;
}
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements) {
  if (matrix == nullptr || elements == nullptr) return InvalidParameter;
  std::copy(matrix->affine.m, matrix->affine.m + 6, elements);
  return Ok;
}
GpStatus GdipMultiplyMatrix(GpMatrix* matrix, const GpMatrix* other, GpMatrixOrder order) {
  if (matrix == nullptr || other == nullptr) return InvalidParameter;
  matrix->affine.Combine(other->affine, order);
  return Ok;
}
GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, GpMatrixOrder order) {
  if (matrix == nullptr) return InvalidParameter;
  matrix->affine.Combine(Affine::Translation(dx, dy), order);
  return Ok;
}
GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, GpMatrixOrder order) {
  if (matrix == nullptr) return InvalidParameter;
  matrix->affine.Combine(Affine::Scaling(sx, sy), order);
  return Ok;
}
GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order) {
  if (matrix == nullptr) return InvalidParameter;
  matrix->affine.Combine(Affine::Rotation(angle), order);
  return Ok;
}
GpStatus GdipShearMatrix(GpMatrix* matrix, REAL sx, REAL sy, GpMatrixOrder order) {
  if (matrix == nullptr) return InvalidParameter;
  matrix->affine.Combine(Affine::Shearing(sx, sy), order);
  return Ok;
}
GpStatus GdipInvertMatrix(GpMatrix* matrix) {
  if (matrix == nullptr) return InvalidParameter;
  Affine copy = matrix->affine;
  if (!copy.Invert()) return InvalidParameter;
  matrix->affine = copy;
  return Ok;
}
GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count) {
  if (matrix == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) points[i] = matrix->affine.Apply(points[i]);
  return Ok;
}
GpStatus GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, INT count) {
  if (matrix == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) {
    const PointF p = matrix->affine.Apply(PointF(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y)));
    points[i] = Point(static_cast<INT>(std::lround(p.X)), static_cast<INT>(std::lround(p.Y)));
  }
  return Ok;
}
GpStatus GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count) {
  if (matrix == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  Affine linear = matrix->affine;
  linear.m[4] = linear.m[5] = 0;
  for (INT i = 0; i < count; ++i) points[i] = linear.Apply(points[i]);
  return Ok;
}
GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result) {
  if (matrix == nullptr || result == nullptr) return InvalidParameter;
  *result = matrix->affine.IsIdentity();
  return Ok;
}
GpStatus GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result) {
  if (matrix == nullptr || result == nullptr) return InvalidParameter;
  Affine copy = matrix->affine;
  *result = copy.Invert();
  return Ok;
}
GpStatus GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* other, BOOL* result) {
  if (matrix == nullptr || other == nullptr || result == nullptr) return InvalidParameter;
  *result = std::equal(matrix->affine.m, matrix->affine.m + 6, other->affine.m);
  return Ok;
}

// ---- paths ----
namespace {

// Adds points to the current figure, joined to it by a line when it is open.
void AddToFigure(GpPath* path, const PointF* points, INT count, BYTE type) {
  detail::PathData& d = path->data;
  INT first = 0;
  if (path->start_new_figure || d.points.empty()) {
    d.points.push_back(points[0]);
    d.types.push_back(PathPointTypeStart);
    first = 1;
  } else if (type == PathPointTypeBezier && d.points.back().Equals(points[0])) {
    first = 1;  // the curve starts where the figure ends
  } else if (d.points.back().Equals(points[0])) {
    first = 1;
  } else if (type == PathPointTypeBezier) {
    d.points.push_back(points[0]);
    d.types.push_back(PathPointTypeLine);
    first = 1;
  }
  if (first < count) {
    d.points.insert(d.points.end(), points + first, points + count);
    d.types.insert(d.types.end(), static_cast<size_t>(count - first), type);
  }
  path->start_new_figure = false;
}

void CloseCurrentFigure(GpPath* path) {
  if (!path->data.types.empty() && !path->start_new_figure) {
    path->data.types.back() |= PathPointTypeCloseSubpath;
  }
  path->start_new_figure = true;
}

// The Bezier points of an elliptical arc in the box, angles in degrees,
// clockwise from the x axis, measured to the point on the ellipse as GDI+ does.
std::vector<PointF> ArcBeziers(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  std::vector<PointF> out;
  if (sweep > 360) sweep = 360;
  if (sweep < -360) sweep = -360;
  const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
  auto param = [&](double degrees) {
    const double a = degrees * detail::kPi / 180.0;
    // Keep whole turns so that sweeps wider than 180 degrees stay monotone.
    const double turns = std::floor(a / (2 * detail::kPi));
    const double r = a - turns * 2 * detail::kPi;
    double t = std::atan2(rx * std::sin(r), ry * std::cos(r));
    if (t < 0) t += 2 * detail::kPi;
    return t + turns * 2 * detail::kPi;
  };
  const double t0 = param(start);
  double t1 = param(static_cast<double>(start) + sweep);
  if (sweep >= 0 && t1 < t0) t1 += 2 * detail::kPi;
  if (sweep < 0 && t1 > t0) t1 -= 2 * detail::kPi;
  if (std::fabs(sweep) >= 360) t1 = t0 + (sweep > 0 ? 2 : -2) * detail::kPi;
  const int segments = detail::ClampedCount(std::ceil(std::fabs(t1 - t0) / (detail::kPi / 2) - 1e-9), 1, 8);
  const double step = (t1 - t0) / segments;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int s = 0; s < segments; ++s) {
    const double a0 = t0 + s * step, a1 = a0 + step;
    const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    if (s == 0) out.emplace_back(static_cast<REAL>(cx + rx * c0), static_cast<REAL>(cy + ry * s0));
    out.emplace_back(static_cast<REAL>(cx + rx * (c0 - k * s0)), static_cast<REAL>(cy + ry * (s0 + k * c0)));
    out.emplace_back(static_cast<REAL>(cx + rx * (c1 + k * s1)), static_cast<REAL>(cy + ry * (s1 - k * c1)));
    out.emplace_back(static_cast<REAL>(cx + rx * c1), static_cast<REAL>(cy + ry * s1));
  }
  return out;
}

std::vector<PointF> ToPointF(const GpPoint* points, INT count) {
  std::vector<PointF> out;
  out.reserve(count > 0 ? count : 0);
  for (INT i = 0; i < count; ++i) out.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return out;
}

}  // namespace

GpStatus GdipCreatePath(GpFillMode fill_mode, GpPath** path) {
  if (path == nullptr) return InvalidParameter;
  *path = nullptr;
  HX_REQUIRE_INIT();
  *path = new GpPath;
  (*path)->data.fill_mode = fill_mode;
  return Ok;
}
GpStatus GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, GpFillMode fill_mode, GpPath** path) {
  if (path == nullptr || points == nullptr || types == nullptr || count < 0) return InvalidParameter;
  *path = nullptr;
  HX_REQUIRE_INIT();
  auto* p = new GpPath;
  p->data.fill_mode = fill_mode;
  p->data.points.assign(points, points + count);
  p->data.types.assign(types, types + count);
  if (count > 0) p->data.types[0] = static_cast<BYTE>(p->data.types[0] & ~PathPointTypePathTypeMask);
  p->start_new_figure = count == 0 || (p->data.types.back() & PathPointTypeCloseSubpath) != 0;
  *path = p;
  return Ok;
}
GpStatus GdipCreatePath2I(const GpPoint* points, const BYTE* types, INT count, GpFillMode fill_mode, GpPath** path) {
  if (points == nullptr || count < 0) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipCreatePath2(pf.data(), types, count, fill_mode, path);
}
GpStatus GdipClonePath(GpPath* path, GpPath** clone) {
  if (path == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpPath(*path);
  return Ok;
}
GpStatus GdipDeletePath(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  delete path;
  return Ok;
}
GpStatus GdipResetPath(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  *path = GpPath();  // GDI+ resets the fill mode to alternate as well
  return Ok;
}
GpStatus GdipGetPointCount(GpPath* path, INT* count) {
  if (path == nullptr || count == nullptr) return InvalidParameter;
  *count = static_cast<INT>(path->data.points.size());
  return Ok;
}
GpStatus GdipGetPathTypes(GpPath* path, BYTE* types, INT count) {
  if (path == nullptr || types == nullptr || count <= 0) return InvalidParameter;
  if (static_cast<size_t>(count) < path->data.types.size()) return InsufficientBuffer;
  std::copy(path->data.types.begin(), path->data.types.end(), types);
  return Ok;
}
GpStatus GdipGetPathPoints(GpPath* path, GpPointF* points, INT count) {
  if (path == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  if (static_cast<size_t>(count) < path->data.points.size()) return InsufficientBuffer;
  std::copy(path->data.points.begin(), path->data.points.end(), points);
  return Ok;
}
GpStatus GdipGetPathPointsI(GpPath* path, GpPoint* points, INT count) {
  if (path == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  if (static_cast<size_t>(count) < path->data.points.size()) return InsufficientBuffer;
  for (size_t i = 0; i < path->data.points.size(); ++i) {
    points[i] = Point(static_cast<INT>(std::lround(path->data.points[i].X)),
                      static_cast<INT>(std::lround(path->data.points[i].Y)));
  }
  return Ok;
}
GpStatus GdipGetPathFillMode(GpPath* path, GpFillMode* fill_mode) {
  if (path == nullptr || fill_mode == nullptr) return InvalidParameter;
  *fill_mode = path->data.fill_mode;
  return Ok;
}
GpStatus GdipSetPathFillMode(GpPath* path, GpFillMode fill_mode) {
  if (path == nullptr) return InvalidParameter;
  path->data.fill_mode = fill_mode;
  return Ok;
}
GpStatus GdipGetPathLastPoint(GpPath* path, GpPointF* last_point) {
  if (path == nullptr || last_point == nullptr || path->data.points.empty()) return InvalidParameter;
  *last_point = path->data.points.back();
  return Ok;
}
GpStatus GdipStartPathFigure(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  path->start_new_figure = true;
  return Ok;
}
GpStatus GdipClosePathFigure(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  CloseCurrentFigure(path);
  return Ok;
}
GpStatus GdipClosePathFigures(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  auto& types = path->data.types;
  for (size_t i = 0; i < types.size(); ++i) {
    if (i + 1 == types.size() || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart) {
      types[i] |= PathPointTypeCloseSubpath;
    }
  }
  path->start_new_figure = true;
  return Ok;
}
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  const PointF points[2] = {PointF(x1, y1), PointF(x2, y2)};
  return GdipAddPathLine2(path, points, 2);
}
GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) {
  return GdipAddPathLine(path, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                         static_cast<REAL>(y2));
}
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) {
  if (path == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  AddToFigure(path, points, count, PathPointTypeLine);
  return Ok;
}
GpStatus GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count) {
  if (points == nullptr || count <= 0) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipAddPathLine2(path, pf.data(), count);
}
GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start_angle,
                        REAL sweep_angle) {
  if (path == nullptr || width <= 0 || height <= 0) return InvalidParameter;
  const std::vector<PointF> points = ArcBeziers(x, y, width, height, start_angle, sweep_angle);
  AddToFigure(path, points.data(), static_cast<INT>(points.size()), PathPointTypeBezier);
  return Ok;
}
GpStatus GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle) {
  return GdipAddPathArc(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                        static_cast<REAL>(height), start_angle, sweep_angle);
}
GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
  const PointF points[4] = {PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4)};
  return GdipAddPathBeziers(path, points, 4);
}
GpStatus GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
  const Point points[4] = {Point(x1, y1), Point(x2, y2), Point(x3, y3), Point(x4, y4)};
  return GdipAddPathBeziersI(path, points, 4);
}
GpStatus GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count) {
  if (path == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return InvalidParameter;
  AddToFigure(path, points, count, PathPointTypeBezier);
  return Ok;
}
GpStatus GdipAddPathBeziersI(GpPath* path, const GpPoint* points, INT count) {
  if (points == nullptr || count < 4) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipAddPathBeziers(path, pf.data(), count);
}
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (path == nullptr) return InvalidParameter;
  if (!(width > 0 && height > 0)) return Ok;  // nothing to add, as GDI+
  path->start_new_figure = true;
  const PointF points[4] = {PointF(x, y), PointF(x + width, y), PointF(x + width, y + height),
                            PointF(x, y + height)};
  AddToFigure(path, points, 4, PathPointTypeLine);
  CloseCurrentFigure(path);
  return Ok;
}
GpStatus GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height) {
  return GdipAddPathRectangle(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                              static_cast<REAL>(height));
}
GpStatus GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count) {
  if (path == nullptr || rects == nullptr || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) GdipAddPathRectangle(path, rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
  return Ok;
}
GpStatus GdipAddPathRectanglesI(GpPath* path, const GpRect* rects, INT count) {
  if (path == nullptr || rects == nullptr || count <= 0) return InvalidParameter;
  for (INT i = 0; i < count; ++i) GdipAddPathRectangleI(path, rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
  return Ok;
}
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (path == nullptr) return InvalidParameter;
  path->start_new_figure = true;
  const std::vector<PointF> points = ArcBeziers(x, y, width, height, 0, 360);
  AddToFigure(path, points.data(), static_cast<INT>(points.size()), PathPointTypeBezier);
  CloseCurrentFigure(path);
  return Ok;
}
GpStatus GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height) {
  return GdipAddPathEllipse(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                            static_cast<REAL>(height));
}
GpStatus GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start_angle,
                        REAL sweep_angle) {
  if (path == nullptr || width <= 0 || height <= 0) return InvalidParameter;
  path->start_new_figure = true;
  const PointF centre(x + width / 2, y + height / 2);
  AddToFigure(path, &centre, 1, PathPointTypeLine);
  std::vector<PointF> points = ArcBeziers(x, y, width, height, start_angle, sweep_angle);
  path->data.points.push_back(points[0]);
  path->data.types.push_back(PathPointTypeLine);
  for (size_t i = 1; i < points.size(); ++i) {
    path->data.points.push_back(points[i]);
    path->data.types.push_back(PathPointTypeBezier);
  }
  CloseCurrentFigure(path);
  return Ok;
}
GpStatus GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle) {
  return GdipAddPathPie(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                        static_cast<REAL>(height), start_angle, sweep_angle);
}
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
  if (path == nullptr || points == nullptr || count < 3) return InvalidParameter;
  path->start_new_figure = true;
  AddToFigure(path, points, count, PathPointTypeLine);
  CloseCurrentFigure(path);
  return Ok;
}
GpStatus GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count) {
  if (points == nullptr || count < 3) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipAddPathPolygon(path, pf.data(), count);
}
GpStatus GdipAddPathPath(GpPath* path, const GpPath* added, BOOL connect) {
  if (path == nullptr || added == nullptr) return InvalidParameter;
  if (added->data.points.empty()) return Ok;
  const GpPath copy = *added;  // the two may be the same path
  size_t first = 0;
  if (connect && !path->start_new_figure && !path->data.points.empty()) {
    path->data.points.push_back(copy.data.points[0]);
    path->data.types.push_back(static_cast<BYTE>(PathPointTypeLine | (copy.data.types[0] & ~PathPointTypePathTypeMask)));
    first = 1;
  }
  path->data.points.insert(path->data.points.end(), copy.data.points.begin() + first, copy.data.points.end());
  path->data.types.insert(path->data.types.end(), copy.data.types.begin() + first, copy.data.types.end());
  path->start_new_figure = copy.start_new_figure;
  return Ok;
}
GpStatus GdipTransformPath(GpPath* path, GpMatrix* matrix) {
  if (path == nullptr) return InvalidParameter;
  if (matrix == nullptr) return Ok;
  path->data.Transform(matrix->affine);
  return Ok;
}
GpStatus GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen) {
  if (path == nullptr || bounds == nullptr) return InvalidParameter;
  detail::PathData data = path->data;
  if (matrix != nullptr) data.Transform(matrix->affine);
  if (!data.Bounds(bounds)) {
    *bounds = RectF();
    return Ok;
  }
  if (pen != nullptr) bounds->Inflate(pen->width / 2, pen->width / 2);
  return Ok;
}
GpStatus GdipGetPathWorldBoundsI(GpPath* path, GpRect* bounds, const GpMatrix* matrix, const GpPen* pen) {
  if (bounds == nullptr) return InvalidParameter;
  RectF b;
  const Status status = GdipGetPathWorldBounds(path, &b, matrix, pen);
  if (status != Ok) return status;
  const INT x0 = static_cast<INT>(std::floor(b.X)), y0 = static_cast<INT>(std::floor(b.Y));
  *bounds = Rect(x0, y0, static_cast<INT>(std::ceil(b.GetRight())) - x0, static_cast<INT>(std::ceil(b.GetBottom())) - y0);
  return Ok;
}
GpStatus GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness) {
  if (path == nullptr) return InvalidParameter;
  if (matrix != nullptr) path->data.Transform(matrix->affine);
  detail::PathData flat;
  flat.fill_mode = path->data.fill_mode;
  const std::vector<detail::PathData::Polygon> polygons = path->data.Flatten(flatness > 0 ? flatness : 0.25f, false);
  size_t total = 0;
  for (const auto& poly : polygons) total += poly.points.size();
  flat.points.reserve(total);
  flat.types.reserve(total);
  for (const auto& poly : polygons) {
    flat.points.insert(flat.points.end(), poly.points.begin(), poly.points.end());
    flat.types.push_back(PathPointTypeStart);
    flat.types.insert(flat.types.end(), poly.points.size() - 1, PathPointTypeLine);
    if (poly.closed) flat.types.back() |= PathPointTypeCloseSubpath;
  }
  path->data = std::move(flat);
  return Ok;
}
GpStatus GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics*, BOOL* result) {
  if (path == nullptr || result == nullptr) return InvalidParameter;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_fill_rule(cr, path->data.fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  path->data.AppendTo(cr);
  *result = cairo_in_fill(cr, x, y) ? TRUE : FALSE;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return Ok;
}

// ---- regions ----
GpStatus GdipCreateRegion(GpRegion** region) {
  if (region == nullptr) return InvalidParameter;
  *region = nullptr;
  HX_REQUIRE_INIT();
  *region = new GpRegion;
  return Ok;
}
GpStatus GdipCreateRegionRect(const GpRectF* rect, GpRegion** region) {
  if (region == nullptr || rect == nullptr) return InvalidParameter;
  *region = nullptr;
  HX_REQUIRE_INIT();
  *region = new GpRegion{detail::Area::FromRect(*rect)};
  return Ok;
}
GpStatus GdipCreateRegionRectI(const GpRect* rect, GpRegion** region) {
  if (rect == nullptr) return InvalidParameter;
  const RectF r(static_cast<REAL>(rect->X), static_cast<REAL>(rect->Y), static_cast<REAL>(rect->Width),
                static_cast<REAL>(rect->Height));
  return GdipCreateRegionRect(&r, region);
}
GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region) {
  if (region == nullptr || path == nullptr) return InvalidParameter;
  *region = nullptr;
  HX_REQUIRE_INIT();
  *region = new GpRegion{detail::Area::FromPath(path->data)};
  return Ok;
}
GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone) {
  if (region == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpRegion(*region);
  return Ok;
}
GpStatus GdipDeleteRegion(GpRegion* region) {
  if (region == nullptr) return InvalidParameter;
  delete region;
  return Ok;
}
GpStatus GdipSetInfinite(GpRegion* region) {
  if (region == nullptr) return InvalidParameter;
  region->area.MakeInfinite();
  return Ok;
}
GpStatus GdipSetEmpty(GpRegion* region) {
  if (region == nullptr) return InvalidParameter;
  region->area.MakeEmpty();
  return Ok;
}
GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode) {
  if (region == nullptr || rect == nullptr) return InvalidParameter;
  return region->area.Combine(detail::Area::FromRect(*rect), mode);
}
GpStatus GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode mode) {
  if (rect == nullptr) return InvalidParameter;
  const RectF r(static_cast<REAL>(rect->X), static_cast<REAL>(rect->Y), static_cast<REAL>(rect->Width),
                static_cast<REAL>(rect->Height));
  return GdipCombineRegionRect(region, &r, mode);
}
GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
  if (region == nullptr || path == nullptr) return InvalidParameter;
  return region->area.Combine(detail::Area::FromPath(path->data), mode);
}
GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode) {
  if (region == nullptr || other == nullptr) return InvalidParameter;
  const detail::Area copy = other->area;
  return region->area.Combine(copy, mode);
}
GpStatus GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy) {
  if (region == nullptr) return InvalidParameter;
  region->area.Transform(Affine::Translation(dx, dy));
  return Ok;
}
GpStatus GdipTranslateRegionI(GpRegion* region, INT dx, INT dy) {
  return GdipTranslateRegion(region, static_cast<REAL>(dx), static_cast<REAL>(dy));
}
GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics*, GpRectF* rect) {
  if (region == nullptr || rect == nullptr) return InvalidParameter;
  if (!region->area.Bounds(rect)) *rect = RectF(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f);
  return Ok;
}
GpStatus GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* rect) {
  if (rect == nullptr) return InvalidParameter;
  RectF b;
  const Status status = GdipGetRegionBounds(region, graphics, &b);
  if (status != Ok) return status;
  const INT x0 = static_cast<INT>(std::floor(b.X)), y0 = static_cast<INT>(std::floor(b.Y));
  *rect = Rect(x0, y0, static_cast<INT>(std::ceil(b.GetRight())) - x0, static_cast<INT>(std::ceil(b.GetBottom())) - y0);
  return Ok;
}
GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics*, BOOL* result) {
  if (region == nullptr || result == nullptr) return InvalidParameter;
  RectF b;
  *result = region->area.empty || (region->area.Bounds(&b) && b.IsEmptyArea());
  return Ok;
}
GpStatus GdipIsInfiniteRegion(GpRegion* region, GpGraphics*, BOOL* result) {
  if (region == nullptr || result == nullptr) return InvalidParameter;
  *result = region->area.infinite;
  return Ok;
}
GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*, BOOL* result) {
  if (region == nullptr || result == nullptr) return InvalidParameter;
  if (region->area.infinite || region->area.empty) {
    *result = region->area.infinite;
    return Ok;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  bool inside = true;
  for (const auto& shape : region->area.shapes) {
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, shape.path.fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    shape.path.AppendTo(cr);
    const bool in = cairo_in_fill(cr, x, y);
    if (in == shape.inverted) inside = false;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  *result = inside;
  return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
