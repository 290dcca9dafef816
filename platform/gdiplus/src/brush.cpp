// Brushes (solid, linear gradient, path gradient, texture) and pens.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "internal.h"

namespace Gdiplus {
namespace {

using detail::Affine;

// Turns GDI+ brushes into cairo patterns and implements the flat GDI+ calls that create, change,
// copy and free brushes and pens. A creation call checks its arguments and fills a heap object,
// setters then alter its fields, and Pattern() builds a new cairo pattern from the fields as they
// stand, so a change shows from the next Pattern() call on. Gradients and textures finish in
// PatternMatrix, because cairo wants the map from user space to pattern space, the inverse of a
// brush transform. A gradient holds either preset colours or blend factors, and setting one clears
// the other. A pen keeps its own clone of a brush, or just a colour when the brush is solid.
constexpr double kPi = 3.14159265358979323846;

// Unpacks an ARGB value, alpha in the top byte and blue in the lowest, into the 0..1 doubles cairo
// takes. Cairo wants alpha last and colour that is not premultiplied, so the channels go over
// unscaled by alpha: 0x80FF0000 becomes red 1.0 with alpha 128/255, about 0.502.
void AddStop(cairo_pattern_t* pattern, double offset, ARGB c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                                    (c & 0xff) / 255.0, ((c >> 24) & 0xff) / 255.0);
}

// Mixes two colours channel by channel, alpha included; t = 0 gives a and t = 1 gives b. Halfway
// between 0xFF000000 and 0xFFFFFFFF each colour channel is 127.5, which lround takes away from
// zero to 128, so the result is 0xFF808080.
ARGB Lerp(ARGB a, ARGB b, double t) {
  auto channel = [&](int shift) {
    const double x = ((a >> shift) & 0xff) * (1 - t) + ((b >> shift) & 0xff) * t;
    // Blend factors are stored without a range check, so t may lie outside 0..1 and push a channel
    // past a byte; without the clamp it would spill into the neighbouring channel after the shift.
    // From 0 to 255 with t = 2, x is 510 and is held at 255. The bounds are long literals because
    // lround returns long and std::clamp needs a single type.
    return static_cast<ARGB>(std::clamp(std::lround(x), 0L, 255L)) << shift;
  };
  return channel(24) | channel(16) | channel(8) | channel(0);
}

// Valid only between begin_patch and end_patch of the mesh. Corners count 0 to 3 in the order the
// patch outline visits them, starting at its move_to point, so callers must keep colours and
// outline points in the same order.
void SetMeshCorner(cairo_pattern_t* mesh, unsigned corner, ARGB c) {
  cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                                           (c & 0xff) / 255.0, ((c >> 24) & 0xff) / 255.0);
}

// The user-to-pattern matrix of a brush whose transform is t, composed with
// the brush's own brush-space-to-pattern map.
cairo_matrix_t PatternMatrix(const Affine& t, const cairo_matrix_t& brush_to_pattern) {
  // The transform carries brush space to user space, while a cairo pattern matrix runs the other
  // way, hence the inverse. Where Invert reports that there is none, a zero scale takes its place
  // and the product below keeps no linear part.
  Affine inverse = t;
  if (!inverse.Invert()) inverse = Affine::Scaling(0, 0);
  const cairo_matrix_t tinv = inverse.ToCairo();
  cairo_matrix_t result;
  // cairo_matrix_multiply applies its first operand first: a user point goes back into brush space
  // through tinv, then on into pattern space. Swapping the two would apply the brush transform in
  // pattern units.
  cairo_matrix_multiply(&result, &tinv, &brush_to_pattern);
  return result;
}

// Relies on the wrap modes being consecutive values from Tile to Clamp. Clamp passes here, so the
// line gradient calls refuse it with a test of their own.
bool ValidWrap(WrapMode mode) { return mode >= WrapModeTile && mode <= WrapModeClamp; }

// Accepts stops that start at 0, end at 1 and do not go backwards. {0, 0.5, 0.5, 1} passes, the
// repeated position giving a hard colour step, while {0, 0.6, 0.4, 1} fails. Only positions are
// checked; the factors or colours that go with them are the caller's. The null and count tests
// must come first, since the first and last entries are read next.
bool ValidBlend(const REAL* positions, INT count) {
  if (positions == nullptr || count < 2) return false;
  if (std::fabs(positions[0]) > 1e-6f || std::fabs(positions[count - 1] - 1.0f) > 1e-6f) return false;
  for (INT i = 1; i < count; ++i) {
    // Written as a negated >= so that a NaN fails too. With at least two entries, a NaN at either
    // end also takes part in one of these comparisons, though the tolerance test above lets it
    // through.
    if (!(positions[i] >= positions[i - 1])) return false;
  }
  return true;
}

}  // namespace

// Returns a new reference that the caller must release with cairo_pattern_destroy, as the other
// Pattern() methods do. A plain colour has no geometry, so no pattern matrix is set.
cairo_pattern_t* GpSolidFill::Pattern() const {
  return cairo_pattern_create_rgba(((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0,
                                   (color & 0xff) / 255.0, ((color >> 24) & 0xff) / 255.0);
}

// The ramp is laid out along the unit segment from (0,0) to (1,0) in pattern space, and the matrix
// set at the end places it in the drawing. Stops therefore use the 0..1 positions as stored,
// whatever the size of the brush.
cairo_pattern_t* GpLineGradient::Pattern() const {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 1, 0);
  // Preset colours come first, then blend factors, then the plain two-colour ramp. The setters
  // keep at most one of the two lists filled, and ValidBlend has ensured that a filled list has at
  // least two stops, from 0 to 1.
  if (!preset_colors.empty()) {
    for (size_t i = 0; i < preset_colors.size(); ++i) AddStop(pattern, preset_positions[i], preset_colors[i]);
  } else if (!blend_factors.empty()) {
    for (size_t i = 0; i < blend_factors.size(); ++i) {
      // A factor says how far the colour has moved from colors[0] to colors[1] at that position.
      // Factors {0, 1, 0} at {0, 0.5, 1} run to the second colour at the middle and back again.
      AddStop(pattern, blend_positions[i], Lerp(colors[0], colors[1], blend_factors[i]));
    }
  } else {
    AddStop(pattern, 0, colors[0]);
    AddStop(pattern, 1, colors[1]);
  }
  // The ramp varies along one axis, so only a flip along X matters: FlipX and FlipXY mirror each
  // repeat, while Tile and FlipY land in the default and repeat it unchanged.
  switch (wrap) {
    case WrapModeTileFlipX:
    case WrapModeTileFlipXY:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
      break;
    case WrapModeClamp:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      break;
    default:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
      break;
  }
  cairo_matrix_t brush_to_pattern;
  // Gives pattern x = a*x + b*y + c, the position along the ramp, and pattern y = -b*x + a*y. The
  // gradient ignores y, but that second row, at right angles to the first, makes the determinant
  // a*a + b*b, so the matrix can be inverted as long as a and b are not both zero.
  cairo_matrix_init(&brush_to_pattern, a, -b, b, a, c, 0);
  const cairo_matrix_t m = PatternMatrix(transform, brush_to_pattern);
  cairo_pattern_set_matrix(pattern, &m);
  return pattern;
}

// A fan of triangles from the centre to every edge of the (flattened) path:
// the colour runs linearly from the centre colour to the boundary colour,
// exactly, as a mesh pattern. Outside the path the pattern is transparent.
cairo_pattern_t* GpPathGradient::Pattern() const {
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  // Uses the same flattening argument as Centroid, so the default centre is computed from the same
  // polygons that are filled here.
  const auto polygons = path.Flatten(0.05f);
  // Finds the boundary colour of a flattened point. Each one records the path point it came from
  // and a parameter t, and surround holds one colour per path point, so points produced by
  // flattening a curve need a colour mixed from the curve's two ends.
  auto surround_at = [&](const detail::PathData::Polygon& poly, size_t k) {
    const int index = poly.source_index[k];
    const float t = poly.source_t[k];
    // Both lookups are held to the last entry, which also covers index + 3 running past the end.
    // The size()-1 needs a non-empty list, which NewPathGradient guarantees by filling it from at
    // least two path points.
    const ARGB c0 = surround[std::min<size_t>(index, surround.size() - 1)];
    if (t == 0) return c0;
    // A cubic Bézier takes three further points after its start, two controls and an end, so index
    // + 3 is the curve's end point. Colours set on the control points are passed over.
    const ARGB c1 = surround[std::min<size_t>(index + 3, surround.size() - 1)];
    return Lerp(c0, c1, t);
  };
  for (const auto& poly : polygons) {
    const size_t n = poly.points.size();
    if (n < 2) continue;
    for (size_t k = 0; k < n; ++k) {
      // The modulo joins the last point back to the first, so an open figure is filled as if it
      // were closed.
      const size_t k1 = (k + 1) % n;
      const PointF& p0 = poly.points[k];
      const PointF& p1 = poly.points[k1];
      // An edge without length would span a triangle without area, so coincident neighbours, such
      // as a repeated closing point, add no patch.
      if (p0.Equals(p1)) continue;
      const ARGB s0 = surround_at(poly, k);
      const ARGB s1 = surround_at(poly, k1);
      if (preset_colors.empty() && blend_factors.empty()) {
        // A mesh patch has four corners, so the triangle is drawn as one with the centre used
        // twice, as corners 0 and 3. The three line_to calls draw the sides centre to p0, p0 to p1
        // and p1 to centre; end_patch closes the fourth, which has no length. Both centre corners
        // need the same colour, or the tip would have two.
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, center.X, center.Y);
        cairo_mesh_pattern_line_to(mesh, p0.X, p0.Y);
        cairo_mesh_pattern_line_to(mesh, p1.X, p1.Y);
        cairo_mesh_pattern_line_to(mesh, center.X, center.Y);
        SetMeshCorner(mesh, 0, center_color);
        SetMeshCorner(mesh, 1, s0);
        SetMeshCorner(mesh, 2, s1);
        SetMeshCorner(mesh, 3, center_color);
        cairo_mesh_pattern_end_patch(mesh);
        continue;
      }
      // With a blend: rings between the stops, each a quadrilateral patch
      // whose colours are the blend's at its inner and outer edge.
      std::vector<REAL> positions = !preset_colors.empty() ? preset_positions : blend_positions;
      // Preset colours replace the boundary colours altogether, so s0 and s1 then have no effect.
      // With factors, 0 gives the surround colour and 1 the centre colour.
      auto colour_at = [&](size_t i, ARGB surround_colour) {
        if (!preset_colors.empty()) return preset_colors[i];
        return Lerp(surround_colour, center_color, blend_factors[i]);
      };
      // Pairs each stop with the next, giving one ring fewer than there are stops. Positions {0,
      // 0.25, 1} give a ring from scale 1 to 0.75 and another from 0.75 to 0.
      for (size_t i = 0; i + 1 < positions.size(); ++i) {
        // Position 0 is the boundary, 1 the centre; scale = 1 - position.
        const double so = 1.0 - positions[i], si = 1.0 - positions[i + 1];
        // Moves a boundary point towards the centre: s = 1 leaves it in place and s = 0 puts it on
        // the centre. With the centre at (10,10), the point (30,10) and s = 0.75 give (25,10).
        auto at = [&](const PointF& p, double s) {
          return PointF(static_cast<REAL>(center.X + (p.X - center.X) * s),
                        static_cast<REAL>(center.Y + (p.Y - center.Y) * s));
        };
        // Listed around the quadrilateral, outer edge first and then back along the inner one, so
        // the outline does not cross itself. In the last ring si is 0, or within the tolerance of
        // ValidBlend, and b0 and b1 meet at the centre.
        const PointF a0 = at(p0, so), a1 = at(p1, so), b1 = at(p1, si), b0 = at(p0, si);
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, a0.X, a0.Y);
        cairo_mesh_pattern_line_to(mesh, a1.X, a1.Y);
        cairo_mesh_pattern_line_to(mesh, b1.X, b1.Y);
        cairo_mesh_pattern_line_to(mesh, b0.X, b0.Y);
        // Colours follow the outline a0, a1, b1, b0: stop i on the outer edge and stop i + 1 on
        // the inner, with s1 for the two corners on the p1 side. Neighbouring rings share a stop
        // and so meet without a seam in colour.
        SetMeshCorner(mesh, 0, colour_at(i, s0));
        SetMeshCorner(mesh, 1, colour_at(i, s1));
        SetMeshCorner(mesh, 2, colour_at(i + 1, s1));
        SetMeshCorner(mesh, 3, colour_at(i + 1, s0));
        cairo_mesh_pattern_end_patch(mesh);
      }
    }
  }
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  // The patches were built in brush coordinates, so the brush transform is the sole thing left to
  // undo.
  const cairo_matrix_t m = PatternMatrix(transform, identity);
  cairo_pattern_set_matrix(mesh, &m);
  return mesh;
}

// Drops the brush's own reference to the surface and deletes the image. The image holds the pixels
// the surface came from, so the surface reference is counted separately and the two can go in this
// order.
GpTexture::~GpTexture() {
  if (surface != nullptr) cairo_surface_destroy(surface);
  delete image;
}

// The surface is shared by taking another reference, which the destructor of the copy gives back.
// The image pointer has a single owner and must be cloned instead; copying it would let two
// destructors delete the same object.
GpTexture::GpTexture(const GpTexture& other)
    : GpBrush(other), surface(cairo_surface_reference(other.surface)), wrap(other.wrap), transform(other.transform) {
  if (other.image != nullptr) DllExports::GdipCloneImage(other.image, &image);
}

cairo_pattern_t* GpTexture::Pattern() const {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  // Clamp shows the image once and leaves everything outside it transparent, unlike the line
  // gradient, where clamping stretches the end colours. The flip modes fall to the default.
  switch (wrap) {
    case WrapModeClamp:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
      break;
    case WrapModeTile:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
      break;
    default:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
      break;
  }
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  // Pattern space here is the surface's own pixel grid, with its origin at the top left of the
  // copied area, so one brush unit covers one pixel before the transform.
  const cairo_matrix_t m = PatternMatrix(transform, identity);
  cairo_pattern_set_matrix(pattern, &m);
  return pattern;
}

// Written out because the brush is owned and has to be cloned; a solid pen has none and the copy
// stays without one. A new pen field must be added to this list, or clones will silently get its
// default.
GpPen::GpPen(const GpPen& other)
    : color(other.color),
      width(other.width),
      unit(other.unit),
      brush(other.brush ? other.brush->Clone() : nullptr),
      start_cap(other.start_cap),
      end_cap(other.end_cap),
      dash_cap(other.dash_cap),
      join(other.join),
      miter_limit(other.miter_limit),
      dash_style(other.dash_style),
      dashes(other.dashes),
      dash_offset(other.dash_offset),
      alignment(other.alignment) {}

namespace DllExports {

// ---- brushes ----
GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone) {
  // The clone is independent of the original and has to be released with GdipDeleteBrush.
  if (brush == nullptr || clone == nullptr) return InvalidParameter;
  *clone = brush->Clone();
  return Ok;
}
GpStatus GdipDeleteBrush(GpBrush* brush) {
  if (brush == nullptr) return InvalidParameter;
  delete brush;
  return Ok;
}
GpStatus GdipGetBrushType(GpBrush* brush, BrushType* type) {
  if (brush == nullptr || type == nullptr) return InvalidParameter;
  *type = brush->Type();
  return Ok;
}
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (brush == nullptr) return InvalidParameter;
  *brush = nullptr;
  // The out pointer was cleared just before, so leaving early hands the caller null and not a
  // stale pointer. The other creation helpers use the same order.
  HX_REQUIRE_INIT();
  *brush = new GpSolidFill;
  (*brush)->color = color;
  return Ok;
}
GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
  if (brush == nullptr) return InvalidParameter;
  brush->color = color;
  return Ok;
}
GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
  if (brush == nullptr || color == nullptr) return InvalidParameter;
  *color = brush->color;
  return Ok;
}

namespace {

// Common end of the line gradient constructors. The coefficients define the ramp position u = a*x
// + b*y + c, with color1 at u = 0 and color2 at u = 1. The rectangle plays no part in drawing and
// is kept for GdipGetLineRect.
GpStatus NewLineBrush(double a, double b, double c, const RectF& rect, ARGB color1, ARGB color2, GpWrapMode wrap,
                      GpLineGradient** brush) {
  if (brush == nullptr) return InvalidParameter;
  *brush = nullptr;
  HX_REQUIRE_INIT();
  // Clamp is a valid wrap mode elsewhere but is refused for line gradients, here and in
  // GdipSetLineWrapMode, as GDI+ does.
  if (!ValidWrap(wrap) || wrap == WrapModeClamp) return InvalidParameter;
  auto* g = new GpLineGradient;
  g->a = a;
  g->b = b;
  g->c = c;
  g->rect = rect;
  g->colors[0] = color1;
  g->colors[1] = color2;
  g->wrap = wrap;
  *brush = g;
  return Ok;
}

// Projects the corners of the rectangle onto the direction of the angle and scales the ramp so
// that it runs from the lowest projection to the highest. The whole rectangle thus lies within
// 0..1, whatever the angle. Angles are in degrees and turn clockwise on screen, since y points
// down.
GpStatus NewAngleBrush(const RectF& r, ARGB color1, ARGB color2, double angle, bool scalable, GpWrapMode wrap,
                       GpLineGradient** brush) {
  if (brush == nullptr) return InvalidParameter;
  // The negated form also turns away NaN sizes. A positive width and height keep span above zero
  // and the divisions by the sides defined.
  if (!(r.Width > 0 && r.Height > 0)) {
    *brush = nullptr;
    return OutOfMemory;  // as GDI+ answers an empty rectangle
  }
  const double t = angle * kPi / 180.0;
  double dx = std::cos(t), dy = std::sin(t);
  // In the scalable form the angle holds in the unit square mapped onto the rectangle.
  const double sx = scalable ? 1.0 / r.Width : 1.0, sy = scalable ? 1.0 / r.Height : 1.0;
  // The scalable form measures corners in a unit square at the origin; the plain form uses the
  // rectangle's real coordinates.
  const double ox = scalable ? 0.0 : r.X, oy = scalable ? 0.0 : r.Y;
  const double w = scalable ? 1.0 : r.Width, h = scalable ? 1.0 : r.Height;
  // The seeds lie far outside float coordinates, so the first corner replaces both. Which corner
  // is lowest depends on the angle: at 180 degrees it is on the right edge, so color1 starts
  // there.
  double lo = 1e300, hi = -1e300;
  const double corners[4][2] = {{ox, oy}, {ox + w, oy}, {ox, oy + h}, {ox + w, oy + h}};
  for (const auto& k : corners) {
    const double v = k[0] * dx + k[1] * dy;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // For a rectangle at (10,20) sized 100 by 50 and angle 0, lo is 10, hi is 110 and span is 100.
  // That gives a = 0.01 and c = -0.1, so x = 10 maps to 0 and x = 110 to 1.
  const double span = hi - lo;
  // u = ((x - X) * sx * dx + (y - Y) * sy * dy + (offset terms) - lo) / span
  const double a = sx * dx / span, b = sy * dy / span;
  // Unit-square projections leave out the rectangle's position, so the scalable form subtracts it
  // here. In the plain form lo already contains it, and subtracting it again would shift the ramp.
  const double c = scalable ? (-(r.X * sx) * dx - (r.Y * sy) * dy - lo) / span : -lo / span;
  return NewLineBrush(a, b, c, r, color1, color2, wrap, brush);
}

}  // namespace

GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                             GpWrapMode wrap_mode, GpLineGradient** brush) {
  if (point1 == nullptr || point2 == nullptr || brush == nullptr) return InvalidParameter;
  // Widened to double before subtracting, so nearby points with large coordinates do not lose
  // their difference to float rounding.
  const double dx = static_cast<double>(point2->X) - point1->X, dy = static_cast<double>(point2->Y) - point1->Y;
  const double l2 = dx * dx + dy * dy;
  // The squared length divides all three coefficients below, so equal points have to leave before
  // that.
  if (l2 == 0) {
    *brush = nullptr;
    return OutOfMemory;  // GDI+'s answer for two equal points
  }
  const RectF rect(std::min(point1->X, point2->X), std::min(point1->Y, point2->Y), static_cast<REAL>(std::fabs(dx)),
                   static_cast<REAL>(std::fabs(dy)));
  // Projects a point onto the line from point1 to point2, as a fraction of its length. From (10,0)
  // to (30,0), dx is 20 and l2 is 400, so a = 0.05 and c = -0.5: x = 10 gives 0, x = 20 gives 0.5
  // and x = 30 gives 1.
  return NewLineBrush(dx / l2, dy / l2, -(point1->X * dx + point1->Y * dy) / l2, rect, color1, color2, wrap_mode,
                      brush);
}
GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
                              GpWrapMode wrap_mode, GpLineGradient** brush) {
  // Checked here because the points are read for conversion before the float version can test
  // them; a null brush is left to that version.
  if (point1 == nullptr || point2 == nullptr) return InvalidParameter;
  const PointF p1(static_cast<REAL>(point1->X), static_cast<REAL>(point1->Y));
  const PointF p2(static_cast<REAL>(point2->X), static_cast<REAL>(point2->Y));
  return GdipCreateLineBrush(&p1, &p2, color1, color2, wrap_mode, brush);
}
GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     GpWrapMode wrap_mode, GpLineGradient** brush) {
  if (rect == nullptr || brush == nullptr) return InvalidParameter;
  const RectF& r = *rect;
  if (!(r.Width > 0 && r.Height > 0)) {
    *brush = nullptr;
    return OutOfMemory;
  }
  // Each mode picks coefficients that put the starting edge or corner at 0 and the opposite one at
  // 1. No trigonometry is needed because the diagonals follow the rectangle's shape and not a
  // fixed 45 degrees.
  switch (mode) {
    case LinearGradientModeHorizontal:
      return NewLineBrush(1.0 / r.Width, 0, -r.X / r.Width, r, color1, color2, wrap_mode, brush);
    case LinearGradientModeVertical:
      return NewLineBrush(0, 1.0 / r.Height, -r.Y / r.Height, r, color1, color2, wrap_mode, brush);
    case LinearGradientModeForwardDiagonal:
      // Each axis supplies half of the ramp. On a 100 by 50 rectangle at the origin, a = 0.005 and
      // b = 0.01: the top left is 0, the bottom right is 1 and the other two corners are 0.5. This
      // equals the scalable angle form at 45 degrees.
      return NewLineBrush(0.5 / r.Width, 0.5 / r.Height, -0.5 * (r.X / r.Width + r.Y / r.Height), r, color1, color2,
                          wrap_mode, brush);
    case LinearGradientModeBackwardDiagonal:
      // The x share is negative, so the ramp starts at the top right and ends at the bottom left.
      // At (X + Width, Y) the terms cancel to 0, and at (X, Y + Height) each axis adds 0.5, which
      // makes 1.
      return NewLineBrush(-0.5 / r.Width, 0.5 / r.Height, 0.5 * ((r.X + r.Width) / r.Width - r.Y / r.Height), r,
                          color1, color2, wrap_mode, brush);
    default:
      return InvalidParameter;
  }
}
GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                      GpWrapMode wrap_mode, GpLineGradient** brush) {
  if (rect == nullptr) return InvalidParameter;
  const RectF r(static_cast<REAL>(rect->X), static_cast<REAL>(rect->Y), static_cast<REAL>(rect->Width),
                static_cast<REAL>(rect->Height));
  return GdipCreateLineBrushFromRect(&r, color1, color2, mode, wrap_mode, brush);
}
GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
                                              BOOL is_angle_scalable, GpWrapMode wrap_mode,
                                              GpLineGradient** brush) {
  if (rect == nullptr) return InvalidParameter;
  // A BOOL may hold a nonzero value other than TRUE, so it is compared with FALSE. The null brush
  // and empty rectangle tests are made in NewAngleBrush.
  return NewAngleBrush(*rect, color1, color2, angle, is_angle_scalable != FALSE, wrap_mode, brush);
}
GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
                                               BOOL is_angle_scalable, GpWrapMode wrap_mode,
                                               GpLineGradient** brush) {
  if (rect == nullptr) return InvalidParameter;
  const RectF r(static_cast<REAL>(rect->X), static_cast<REAL>(rect->Y), static_cast<REAL>(rect->Width),
                static_cast<REAL>(rect->Height));
  return NewAngleBrush(r, color1, color2, angle, is_angle_scalable != FALSE, wrap_mode, brush);
}
GpStatus GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2) {
  if (brush == nullptr) return InvalidParameter;
  // These two colours show through the plain ramp or the blend factors; while preset colours are
  // set, Pattern() does not read them.
  brush->colors[0] = color1;
  brush->colors[1] = color2;
  return Ok;
}
GpStatus GdipGetLineColors(GpLineGradient* brush, ARGB* colors) {
  if (brush == nullptr || colors == nullptr) return InvalidParameter;
  colors[0] = brush->colors[0];
  colors[1] = brush->colors[1];
  return Ok;
}
GpStatus GdipGetLineRect(GpLineGradient* brush, GpRectF* rect) {
  if (brush == nullptr || rect == nullptr) return InvalidParameter;
  *rect = brush->rect;
  return Ok;
}
GpStatus GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count) {
  // A rejected list leaves the brush as it was, since nothing is assigned before the checks pass.
  if (brush == nullptr || blend == nullptr || !ValidBlend(positions, count)) return InvalidParameter;
  brush->blend_factors.assign(blend, blend + count);
  brush->blend_positions.assign(positions, positions + count);
  // Pattern() looks at preset colours first, so leaving them in place would hide the new factors.
  brush->preset_colors.clear();
  brush->preset_positions.clear();
  return Ok;
}
// A brush without blend factors reports 1, not 0, so callers sizing a buffer from this get room
// for one entry. The preset count below does report 0 when nothing is set.
GpStatus GdipGetLineBlendCount(GpLineGradient* brush, INT* count) {
  if (brush == nullptr || count == nullptr) return InvalidParameter;
  *count = brush->blend_factors.empty() ? 1 : static_cast<INT>(brush->blend_factors.size());
  return Ok;
}
// The preset blend's colours become the gradient's colour stops.
GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count) {
  if (brush == nullptr || blend == nullptr || !ValidBlend(positions, count)) return InvalidParameter;
  brush->preset_colors.assign(blend, blend + count);
  brush->preset_positions.assign(positions, positions + count);
  // The factors no longer apply; clearing them also makes GdipGetLineBlendCount go back to 1.
  brush->blend_factors.clear();
  brush->blend_positions.clear();
  return Ok;
}
GpStatus GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count) {
  if (brush == nullptr || count == nullptr) return InvalidParameter;
  *count = static_cast<INT>(brush->preset_colors.size());
  return Ok;
}
GpStatus GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions, INT count) {
  if (brush == nullptr || blend == nullptr || positions == nullptr || count <= 0) return InvalidParameter;
  // With no preset colours there is nothing to copy, and the caller gets an error instead of
  // untouched buffers reported as success.
  if (brush->preset_colors.empty()) return GenericError;
  // count is the capacity of both arrays. A larger one is accepted and the entries past the stored
  // stops stay as they were; the number actually filled comes from GdipGetLinePresetBlendCount.
  // The earlier count <= 0 test makes the cast to size_t sound.
  if (static_cast<size_t>(count) < brush->preset_colors.size()) return InsufficientBuffer;
  std::copy(brush->preset_colors.begin(), brush->preset_colors.end(), blend);
  std::copy(brush->preset_positions.begin(), brush->preset_positions.end(), positions);
  return Ok;
}
GpStatus GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrap_mode) {
  if (brush == nullptr || !ValidWrap(wrap_mode) || wrap_mode == WrapModeClamp) return InvalidParameter;
  brush->wrap = wrap_mode;
  return Ok;
}
GpStatus GdipGetLineWrapMode(GpLineGradient* brush, GpWrapMode* wrap_mode) {
  if (brush == nullptr || wrap_mode == nullptr) return InvalidParameter;
  *wrap_mode = brush->wrap;
  return Ok;
}
GpStatus GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL use_gamma) {
  if (brush == nullptr) return InvalidParameter;
  brush->gamma = use_gamma;
  return Ok;
}

// Generates the seven transform calls for one brush type. Name is pasted into the function names
// and Type is the brush struct, which needs an Affine member called transform. Multiply,
// translate, scale and rotate pass order on to Combine, which decides the side the new matrix goes
// on. The stored matrix maps brush space to user space; the inverse is taken later, in
// PatternMatrix.
#define HX_BRUSH_TRANSFORMS(Name, Type)                                                           \
  GpStatus GdipSet##Name##Transform(Type* brush, const GpMatrix* matrix) {                        \
    if (brush == nullptr || matrix == nullptr) return InvalidParameter;                           \
    brush->transform = matrix->affine;                                                            \
    return Ok;                                                                                    \
  }                                                                                               \
  GpStatus GdipGet##Name##Transform(Type* brush, GpMatrix* matrix) {                              \
    if (brush == nullptr || matrix == nullptr) return InvalidParameter;                           \
    matrix->affine = brush->transform;                                                            \
    return Ok;                                                                                    \
  }                                                                                               \
  GpStatus GdipReset##Name##Transform(Type* brush) {                                              \
    if (brush == nullptr) return InvalidParameter;                                                \
    brush->transform = Affine();                                                                  \
    return Ok;                                                                                    \
  }                                                                                               \
  GpStatus GdipMultiply##Name##Transform(Type* brush, const GpMatrix* matrix, GpMatrixOrder order) { \
    if (brush == nullptr || matrix == nullptr) return InvalidParameter;                           \
    brush->transform.Combine(matrix->affine, order);                                              \
    return Ok;                                                                                    \
  }                                                                                               \
  GpStatus GdipTranslate##Name##Transform(Type* brush, REAL dx, REAL dy, GpMatrixOrder order) {   \
    if (brush == nullptr) return InvalidParameter;                                                \
    brush->transform.Combine(Affine::Translation(dx, dy), order);                                 \
    return Ok;                                                                                    \
  }                                                                                               \
  GpStatus GdipScale##Name##Transform(Type* brush, REAL sx, REAL sy, GpMatrixOrder order) {       \
    if (brush == nullptr) return InvalidParameter;                                                \
    brush->transform.Combine(Affine::Scaling(sx, sy), order);                                     \
    return Ok;                                                                                    \
  }                                                                                               \
  GpStatus GdipRotate##Name##Transform(Type* brush, REAL angle, GpMatrixOrder order) {            \
    if (brush == nullptr) return InvalidParameter;                                                \
    brush->transform.Combine(Affine::Rotation(angle), order);                                     \
    return Ok;                                                                                    \
  }

// Defines GdipSetLineTransform and its six siblings; the next line does the same for GpTexture.
HX_BRUSH_TRANSFORMS(Line, GpLineGradient)
HX_BRUSH_TRANSFORMS(Texture, GpTexture)

GpStatus GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) {
  // The path gradient versions are spelled out: this setter takes a non-const matrix, where the
  // macro declares a const one. They behave like the generated calls, so a change to the macro's
  // behaviour has to be repeated here.
  if (brush == nullptr || matrix == nullptr) return InvalidParameter;
  brush->transform = matrix->affine;
  return Ok;
}
GpStatus GdipGetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) {
  if (brush == nullptr || matrix == nullptr) return InvalidParameter;
  matrix->affine = brush->transform;
  return Ok;
}
GpStatus GdipResetPathGradientTransform(GpPathGradient* brush) {
  if (brush == nullptr) return InvalidParameter;
  brush->transform = Affine();
  return Ok;
}
GpStatus GdipMultiplyPathGradientTransform(GpPathGradient* brush, const GpMatrix* matrix, GpMatrixOrder order) {
  if (brush == nullptr || matrix == nullptr) return InvalidParameter;
  brush->transform.Combine(matrix->affine, order);
  return Ok;
}
GpStatus GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  if (brush == nullptr) return InvalidParameter;
  brush->transform.Combine(Affine::Translation(dx, dy), order);
  return Ok;
}
GpStatus GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  if (brush == nullptr) return InvalidParameter;
  brush->transform.Combine(Affine::Scaling(sx, sy), order);
  return Ok;
}
GpStatus GdipRotatePathGradientTransform(GpPathGradient* brush, REAL angle, GpMatrixOrder order) {
  if (brush == nullptr) return InvalidParameter;
  brush->transform.Combine(Affine::Rotation(angle), order);
  return Ok;
}

// ---- path gradients ----
namespace {

// Area-weighted centre of the flattened path, used as the default centre of a path gradient. The
// sums run over all polygons together, so a figure wound the opposite way to the others counts as
// a hole and is subtracted.
PointF Centroid(const detail::PathData& path) {
  double area = 0, cx = 0, cy = 0, sx = 0, sy = 0;
  size_t count = 0;
  for (const auto& poly : path.Flatten(0.05f)) {
    const size_t n = poly.points.size();
    for (size_t i = 0; i < n; ++i) {
      const PointF& a = poly.points[i];
      const PointF& b = poly.points[(i + 1) % n];
      // The cross product is twice the signed area of the triangle formed by the origin and this
      // edge. It is computed in double because large products nearly cancel when the shape is far
      // from the origin.
      const double cross = static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
      area += cross;
      cx += (a.X + b.X) * cross;
      cy += (a.Y + b.Y) * cross;
      sx += a.X;
      sy += a.Y;
      ++count;
    }
  }
  // area holds twice the real area, so the usual divisor of 6A becomes 3 * area. For the square
  // (0,0), (2,0), (2,2), (0,2), area is 8 and cx is 24, giving 24 / 24 = 1. The winding direction
  // does not matter, as its sign is in both parts of the fraction.
  if (std::fabs(area) > 1e-9) return PointF(static_cast<REAL>(cx / (3 * area)), static_cast<REAL>(cy / (3 * area)));
  if (count == 0) return PointF();
  // A path without area, such as a straight line, would divide by nearly zero above, so it gets
  // the plain average of its points.
  return PointF(static_cast<REAL>(sx / count), static_cast<REAL>(sy / count));
}

GpStatus NewPathGradient(const detail::PathData& path, GpWrapMode wrap, GpPathGradient** brush) {
  if (brush == nullptr) return InvalidParameter;
  *brush = nullptr;
  HX_REQUIRE_INIT();
  // Too few points and an unknown wrap mode both answer OutOfMemory here, while the line gradient
  // reports a bad wrap mode as InvalidParameter.
  if (path.points.size() < 2 || !ValidWrap(wrap)) return OutOfMemory;
  auto* g = new GpPathGradient;
  // The brush takes a copy, so later edits to the caller's path do not reach it.
  g->path = path;
  g->wrap = wrap;
  // One opaque white entry per path point, Bézier control points included, because Pattern()
  // indexes this list by path point. The setter overwrites entries but does not resize the list,
  // so the two sizes stay equal.
  g->surround.assign(path.points.size(), 0xFFFFFFFFu);
  g->center = Centroid(path);
  *brush = g;
  return Ok;
}

}  // namespace

GpStatus GdipCreatePathGradient(const GpPointF* points, INT count, GpWrapMode wrap_mode, GpPathGradient** brush) {
  if (points == nullptr || brush == nullptr) return InvalidParameter;
  // Has to come before the type array is built, since types[0] and types.back() need at least one
  // entry.
  if (count < 2) return OutOfMemory;
  detail::PathData path;
  path.points.assign(points, points + count);
  // Builds a single closed polygon: every point starts as a line, the first is then turned into a
  // start point, and the last gets the close flag added to its line type, hence the |=.
  path.types.assign(count, PathPointTypeLine);
  path.types[0] = PathPointTypeStart;
  path.types.back() |= PathPointTypeCloseSubpath;
  return NewPathGradient(path, wrap_mode, brush);
}
GpStatus GdipCreatePathGradientI(const GpPoint* points, INT count, GpWrapMode wrap_mode, GpPathGradient** brush) {
  // A negative count stops here; the lower limit on the number of points is applied by the float
  // version.
  if (points == nullptr || count < 0) return InvalidParameter;
  std::vector<PointF> pf;
  for (INT i = 0; i < count; ++i) pf.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return GdipCreatePathGradient(pf.data(), count, wrap_mode, brush);
}
GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush) {
  if (path == nullptr || brush == nullptr) return InvalidParameter;
  // A path carries no wrap mode, so clamp is used until GdipSetPathGradientWrapMode changes it.
  return NewPathGradient(path->data, WrapModeClamp, brush);
}
GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color) {
  if (brush == nullptr) return InvalidParameter;
  brush->center_color = color;
  return Ok;
}
GpStatus GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color) {
  if (brush == nullptr || color == nullptr) return InvalidParameter;
  *color = brush->center_color;
  return Ok;
}
GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point) {
  if (brush == nullptr || point == nullptr) return InvalidParameter;
  // Replaces the centroid computed at creation. The point is in brush coordinates, before the
  // transform, and is not required to lie inside the path.
  brush->center = *point;
  return Ok;
}
GpStatus GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point) {
  if (brush == nullptr || point == nullptr) return InvalidParameter;
  *point = brush->center;
  return Ok;
}
GpStatus GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
  // Counts the points of the stored path, not of its flattened form, so a curve counts its control
  // points too.
  if (brush == nullptr || count == nullptr) return InvalidParameter;
  *count = static_cast<INT>(brush->path.points.size());
  return Ok;
}
GpStatus GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count) {
  if (brush == nullptr || count == nullptr) return InvalidParameter;
  *count = static_cast<INT>(brush->surround.size());
  return Ok;
}
// Fewer colours than points: the last colour holds for the remaining points.
GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count) {
  if (brush == nullptr || colors == nullptr || count == nullptr || *count <= 0) return InvalidParameter;
  // Colours beyond the number of path points are refused, not dropped, and the brush keeps its old
  // ones.
  if (static_cast<size_t>(*count) > brush->surround.size()) return InvalidParameter;
  // With five points and the two colours red and blue, the list becomes red, blue, blue, blue,
  // blue. count is a pointer but is just read here.
  for (size_t i = 0; i < brush->surround.size(); ++i) {
    brush->surround[i] = colors[std::min<size_t>(i, static_cast<size_t>(*count) - 1)];
  }
  return Ok;
}
GpStatus GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* colors, INT* count) {
  if (brush == nullptr || colors == nullptr || count == nullptr) return InvalidParameter;
  // count goes in as the capacity of the array and comes back as the number of colours written.
  // When the array is too small it is left unchanged.
  if (static_cast<size_t>(*count) < brush->surround.size()) return InsufficientBuffer;
  std::copy(brush->surround.begin(), brush->surround.end(), colors);
  *count = static_cast<INT>(brush->surround.size());
  return Ok;
}
GpStatus GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrap_mode) {
  if (brush == nullptr || !ValidWrap(wrap_mode)) return InvalidParameter;
  brush->wrap = wrap_mode;
  return Ok;
}
GpStatus GdipGetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode* wrap_mode) {
  if (brush == nullptr || wrap_mode == nullptr) return InvalidParameter;
  *wrap_mode = brush->wrap;
  return Ok;
}
GpStatus GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* blend, const REAL* positions, INT count) {
  // Positions run from the boundary at 0 to the centre at 1, and a factor of 1 means the centre
  // colour.
  if (brush == nullptr || blend == nullptr || !ValidBlend(positions, count)) return InvalidParameter;
  brush->blend_factors.assign(blend, blend + count);
  brush->blend_positions.assign(positions, positions + count);
  brush->preset_colors.clear();
  brush->preset_positions.clear();
  return Ok;
}
GpStatus GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions,
                                        INT count) {
  if (brush == nullptr || blend == nullptr || !ValidBlend(positions, count)) return InvalidParameter;
  brush->preset_colors.assign(blend, blend + count);
  brush->preset_positions.assign(positions, positions + count);
  // Pattern() takes positions from whichever list is in use, so the factors and their positions
  // are removed together.
  brush->blend_factors.clear();
  brush->blend_positions.clear();
  return Ok;
}
GpStatus GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL x_scale, REAL y_scale) {
  if (brush == nullptr) return InvalidParameter;
  brush->focus_x = x_scale;
  brush->focus_y = y_scale;
  return NotImplemented;
}

// ---- textures ----
GpStatus GdipCreateTexture2I(GpImage* image, GpWrapMode wrap_mode, INT x, INT y, INT width, INT height,
                             GpTexture** texture) {
  if (image == nullptr || texture == nullptr || !ValidWrap(wrap_mode)) return InvalidParameter;
  *texture = nullptr;
  HX_REQUIRE_INIT();
  // The brush keeps its own copy of the pixels, as GDI+ does.
  GpBitmap* copy = nullptr;
  const Status status =
      GdipCloneBitmapAreaI(x, y, width, height, PixelFormat32bppPARGB, static_cast<GpBitmap*>(image), &copy);
  // On failure the out pointer is still null and no brush has been made, so there is nothing to
  // release.
  if (status != Ok) return status;
  auto* t = new GpTexture;
  // The copy is in premultiplied 32-bit form, the layout cairo uses for ARGB surfaces, so its
  // surface can serve directly as a pattern source. The extra reference is the brush's own and is
  // returned in ~GpTexture, apart from the one the bitmap holds.
  t->surface = cairo_surface_reference(copy->pixels->surface);
  // Ownership of the copy passes to the brush, whose destructor deletes it. It also answers
  // GdipGetTextureImage.
  t->image = copy;
  t->wrap = wrap_mode;
  *texture = t;
  return Ok;
}
GpStatus GdipCreateTexture2(GpImage* image, GpWrapMode wrap_mode, REAL x, REAL y, REAL width, REAL height,
                            GpTexture** texture) {
  // The casts cut off fractions towards zero, so an area at 10.9 starts at pixel 10.
  return GdipCreateTexture2I(image, wrap_mode, static_cast<INT>(x), static_cast<INT>(y), static_cast<INT>(width),
                             static_cast<INT>(height), texture);
}
GpStatus GdipCreateTexture(GpImage* image, GpWrapMode wrap_mode, GpTexture** texture) {
  // Needed before the call because the image's size is read to cover the whole of it.
  if (image == nullptr) return InvalidParameter;
  return GdipCreateTexture2I(image, wrap_mode, 0, 0, image->pixels->width, image->pixels->height, texture);
}
GpStatus GdipGetTextureImage(GpTexture* brush, GpImage** image) {
  if (brush == nullptr || image == nullptr) return InvalidParameter;
  // Hands out a fresh clone that the caller has to dispose of, so the brush's own image stays
  // under its control.
  return GdipCloneImage(brush->image, image);
}
GpStatus GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrap_mode) {
  if (brush == nullptr || !ValidWrap(wrap_mode)) return InvalidParameter;
  brush->wrap = wrap_mode;
  return Ok;
}
GpStatus GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrap_mode) {
  if (brush == nullptr || wrap_mode == nullptr) return InvalidParameter;
  *wrap_mode = brush->wrap;
  return Ok;
}

// ---- pens ----
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
  if (pen == nullptr) return InvalidParameter;
  *pen = nullptr;
  HX_REQUIRE_INIT();
  // The negated comparison refuses NaN as well as negative widths; zero is allowed. UnitDisplay is
  // not accepted as a pen unit.
  if (!(width >= 0) || unit == UnitDisplay) return InvalidParameter;
  auto* p = new GpPen;
  p->color = color;
  p->width = width;
  p->unit = unit;
  *pen = p;
  return Ok;
}
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen) {
  if (brush == nullptr || pen == nullptr) return InvalidParameter;
  // Opaque black is a stopgap: a solid brush replaces it below, and for other brushes
  // GdipGetPenColor refuses to report it. Width and unit are checked by this call, so a failure
  // returns before the brush is looked at further.
  const Status status = GdipCreatePen1(0xFF000000u, width, unit, pen);
  if (status != Ok) return status;
  // A solid brush is reduced to its colour and no brush is stored. Pen code relies on this: a pen
  // with a brush is by definition not a solid one. Other brushes are cloned, so the caller still
  // owns the one passed in and may delete it.
  if (brush->Type() == BrushTypeSolidColor) {
    (*pen)->color = static_cast<GpSolidFill*>(brush)->color;
  } else {
    (*pen)->brush.reset(brush->Clone());
  }
  return Ok;
}
GpStatus GdipClonePen(GpPen* pen, GpPen** clone) {
  if (pen == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpPen(*pen);
  return Ok;
}
GpStatus GdipDeletePen(GpPen* pen) {
  if (pen == nullptr) return InvalidParameter;
  // The brush clone held by the pen goes with it; the brush it was made from is not touched.
  delete pen;
  return Ok;
}
GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
  if (pen == nullptr || !(width >= 0)) return InvalidParameter;
  pen->width = width;
  return Ok;
}
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width) {
  if (pen == nullptr || width == nullptr) return InvalidParameter;
  *width = pen->width;
  return Ok;
}
GpStatus GdipSetPenColor(GpPen* pen, ARGB argb) {
  if (pen == nullptr) return InvalidParameter;
  pen->color = argb;
  // Dropping the brush is what makes the pen solid again. If it stayed, GdipGetPenColor would go
  // on refusing to answer.
  pen->brush.reset();
  return Ok;
}
GpStatus GdipGetPenColor(GpPen* pen, ARGB* argb) {
  if (pen == nullptr || argb == nullptr) return InvalidParameter;
  if (pen->brush) return InvalidParameter;  // not a solid pen
  *argb = pen->color;
  return Ok;
}
GpStatus GdipSetPenBrushFill(GpPen* pen, GpBrush* brush) {
  if (pen == nullptr || brush == nullptr) return InvalidParameter;
  // Same rule as in GdipCreatePen2: a solid brush becomes a colour and clears the old brush,
  // another kind is cloned. In the second case the old colour stays stored but cannot be read
  // while the brush is set.
  if (brush->Type() == BrushTypeSolidColor) {
    pen->color = static_cast<GpSolidFill*>(brush)->color;
    pen->brush.reset();
  } else {
    pen->brush.reset(brush->Clone());
  }
  return Ok;
}
GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap start_cap, GpLineCap end_cap, GpDashCap dash_cap) {
  if (pen == nullptr) return InvalidParameter;
  pen->start_cap = start_cap;
  pen->end_cap = end_cap;
  pen->dash_cap = dash_cap;
  return Ok;
}
GpStatus GdipSetPenStartCap(GpPen* pen, GpLineCap cap) {
  if (pen == nullptr) return InvalidParameter;
  pen->start_cap = cap;
  return Ok;
}
GpStatus GdipSetPenEndCap(GpPen* pen, GpLineCap cap) {
  if (pen == nullptr) return InvalidParameter;
  pen->end_cap = cap;
  return Ok;
}
GpStatus GdipGetPenStartCap(GpPen* pen, GpLineCap* cap) {
  if (pen == nullptr || cap == nullptr) return InvalidParameter;
  *cap = pen->start_cap;
  return Ok;
}
GpStatus GdipGetPenEndCap(GpPen* pen, GpLineCap* cap) {
  if (pen == nullptr || cap == nullptr) return InvalidParameter;
  *cap = pen->end_cap;
  return Ok;
}
GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin join) {
  if (pen == nullptr) return InvalidParameter;
  pen->join = join;
  return Ok;
}
GpStatus GdipGetPenLineJoin(GpPen* pen, GpLineJoin* join) {
  if (pen == nullptr || join == nullptr) return InvalidParameter;
  *join = pen->join;
  return Ok;
}
GpStatus GdipSetPenMiterLimit(GpPen* pen, REAL limit) {
  if (pen == nullptr) return InvalidParameter;
  // Limits below 1 are raised and not refused, so setting 0.5 succeeds and reads back as 1. A
  // miter is at least as long as the line is wide, which makes 1 the smallest useful ratio.
  pen->miter_limit = std::max(limit, 1.0f);
  return Ok;
}
GpStatus GdipGetPenMiterLimit(GpPen* pen, REAL* limit) {
  if (pen == nullptr || limit == nullptr) return InvalidParameter;
  *limit = pen->miter_limit;
  return Ok;
}
GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style) {
  // The range test relies on Solid being the lowest dash style and Custom the highest.
  if (pen == nullptr || style < DashStyleSolid || style > DashStyleCustom) return InvalidParameter;
  pen->dash_style = style;
  // The lists alternate dash and gap lengths, in multiples of the pen width as GDI+ defines them,
  // so each has an even number of entries. DashDot is a dash of 3, a gap of 1, a dot of 1 and a
  // gap of 1; at width 2 that makes 6, 2, 2 and 2 units.
  switch (style) {
    case DashStyleDash:
      pen->dashes = {3, 1};
      break;
    case DashStyleDot:
      pen->dashes = {1, 1};
      break;
    case DashStyleDashDot:
      pen->dashes = {3, 1, 1, 1};
      break;
    case DashStyleDashDotDot:
      pen->dashes = {3, 1, 1, 1, 1, 1};
      break;
    case DashStyleSolid:
      // An empty list stands for an unbroken line, so an earlier pattern must not be left behind.
      pen->dashes.clear();
      break;
    // Custom has no pattern of its own and keeps the lengths already stored, whether from
    // GdipSetPenDashArray or from a previous style.
    default:
      break;
  }
  return Ok;
}
GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style) {
  if (pen == nullptr || style == nullptr) return InvalidParameter;
  *style = pen->dash_style;
  return Ok;
}
GpStatus GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count) {
  if (pen == nullptr || dashes == nullptr || count <= 0) return InvalidParameter;
  // The whole array is checked before anything is stored, so a bad entry leaves the pen's old
  // pattern complete. Zero, negative and NaN lengths all fail the negated test.
  for (INT i = 0; i < count; ++i) {
    if (!(dashes[i] > 0)) return InvalidParameter;
  }
  pen->dashes.assign(dashes, dashes + count);
  // The style has to follow the array, or GdipGetPenDashStyle would still name the old pattern. A
  // later GdipSetPenDashStyle with one of the built-in styles replaces these lengths.
  pen->dash_style = DashStyleCustom;
  return Ok;
}
GpStatus GdipSetPenDashOffset(GpPen* pen, REAL offset) {
  if (pen == nullptr) return InvalidParameter;
  pen->dash_offset = offset;
  return Ok;
}
GpStatus GdipSetPenMode(GpPen* pen, GpPenAlignment alignment) {
  if (pen == nullptr) return InvalidParameter;
  pen->alignment = alignment;
  return Ok;
}
GpStatus GdipGetPenMode(GpPen* pen, GpPenAlignment* alignment) {
  if (pen == nullptr || alignment == nullptr) return InvalidParameter;
  *alignment = pen->alignment;
  return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
