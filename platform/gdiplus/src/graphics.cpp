// Graphics objects on bitmaps: state, transforms, clipping and drawing.
#include <algorithm>
#include <cmath>

#include "internal.h"

namespace Gdiplus {

// Drops the cairo context that GdipGetImageGraphicsContext stored in cr. A graphics whose cr is
// still null is destroyed without calling cairo.
GpGraphics::~GpGraphics() {
  if (cr != nullptr) cairo_destroy(cr);
}

namespace detail {
namespace {

// High-quality offset counts as half. For the other modes DeviceMatrix has to add the shift
// itself.
bool HalfPixelOffset(PixelOffsetMode mode) {
  return mode == PixelOffsetModeHalf || mode == PixelOffsetModeHighQuality;
}

// Modes not named here, the default and high-speed ones included, draw with hard edges. The answer
// picks the cairo antialias setting in DrawScope and decides whether FillPathData tries
// FillPathSpans.
bool AntiAliased(SmoothingMode mode) {
  return mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
}

}  // namespace

// GDI+ puts pixel centres on integer coordinates unless the offset mode is
// half; cairo's pixel centres are at +0.5.
cairo_matrix_t DeviceMatrix(const GpGraphics* g) {
  // A world translation of (10, 10) takes the point (0, 0) to (10, 10) with a half offset mode and
  // to (10.5, 10.5), the centre of cairo's pixel, with the others.
  cairo_matrix_t m = g->state.world.ToCairo();
  if (!HalfPixelOffset(g->state.pixel_offset)) {
    cairo_matrix_t offset;
    cairo_matrix_init_translate(&offset, 0.5, 0.5);
    // cairo applies the second argument first and the third after it, so the shift is added in
    // device space. It stays half a pixel however much the world transform scales; the other order
    // would scale the shift too.
    cairo_matrix_multiply(&m, &m, &offset);
  }
  return m;
}

// Prepares the shared cairo context for one drawing operation, and the destructor undoes it. The
// mutex belongs to the pixel store and is held for the whole life of the scope, so a second scope
// on the same pixels in the same thread would block on itself. Passing false for pixel_offset
// leaves out the half-pixel shift, as image drawing needs.
DrawScope::DrawScope(GpGraphics* g, bool pixel_offset) : g_(g), cr_(g->cr) {
  g_->pixels->mutex.lock();
  g_->pixels->Import();
  cairo_save(cr_);
  // The clip is kept in device coordinates, so it has to be applied under the identity matrix.
  // Setting the world matrix first would transform it a second time.
  cairo_identity_matrix(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);  // clips cover whole pixels
  g_->state.clip.Clip(cr_);
  // The current path is not part of what cairo_save keeps, so anything left in it would otherwise
  // join the next fill or stroke.
  cairo_new_path(cr_);
  cairo_matrix_t m = pixel_offset ? DeviceMatrix(g_) : g_->state.world.ToCairo();
  cairo_set_matrix(cr_, &m);
  // Set after the clip on purpose: cairo uses the antialias mode in force at the time of the call,
  // so the clip keeps hard edges while the shape drawn next may be smooth.
  cairo_set_antialias(cr_, AntiAliased(g_->state.smoothing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  // Source-copy replaces the destination, alpha included; otherwise the source is blended over
  // what is there.
  cairo_set_operator(cr_, g_->state.compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE
                                                                              : CAIRO_OPERATOR_OVER);
}

// Runs the constructor's steps backwards. The surface is flushed before Export so that pending
// cairo drawing has reached the pixel memory, and the mutex is released last so that other users
// of the store wait until the export is done.
DrawScope::~DrawScope() {
  cairo_restore(cr_);
  cairo_surface_flush(g_->pixels->surface);
  g_->pixels->Export();
  g_->pixels->mutex.unlock();
}

// Fills a path in world coordinates. An empty path succeeds without taking the pixel lock.
Status FillPathData(GpGraphics* g, const GpBrush* brush, const PathData& path) {
  if (path.points.empty()) return Ok;
  DrawScope scope(g);
  cairo_t* cr = scope.cr();
  // Smooth fills are offered to FillPathSpans first. When it returns false, or smoothing is off,
  // the cairo fill below does the work.
  if (AntiAliased(g->state.smoothing) && FillPathSpans(g, brush, path, cr)) return Ok;
  cairo_pattern_t* pattern = brush->Pattern();
  cairo_set_fill_rule(cr, path.fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  path.AppendTo(cr);
  // cairo ties a pattern to the user space in force when it becomes the source, so this has to
  // follow the matrix set by DrawScope for the brush to follow the world transform. cairo takes
  // its own reference, and the one from Pattern() is dropped below.
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  return Ok;
}

namespace {

// Square and round anchors are drawn as plain caps of that shape. The remaining caps, such as
// flat, triangle and arrow, end flush with the end point.
cairo_line_cap_t CairoCap(LineCap cap) {
  switch (cap) {
    case LineCapSquare:
    case LineCapSquareAnchor:
      return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound:
    case LineCapRoundAnchor:
      return CAIRO_LINE_CAP_ROUND;
    default:
      return CAIRO_LINE_CAP_BUTT;
  }
}

}  // namespace

Status StrokePathData(GpGraphics* g, const GpPen* pen, const PathData& path) {
  if (path.points.empty()) return Ok;
  cairo_pattern_t* pattern = nullptr;
  if (pen->brush) {
    pattern = pen->brush->Pattern();
  } else {
    // A temporary brush turns the colour into a pattern, so both branches leave one pattern
    // reference to be destroyed at the end.
    GpSolidFill solid;
    solid.color = pen->color;
    pattern = solid.Pattern();
  }
  {
    // The enclosing block ends the scope, and with it the lock, before the pattern reference is
    // dropped.
    DrawScope scope(g);
    cairo_t* cr = scope.cr();
    double width = pen->width;
    if (width <= 0) {
      // A zero-width pen draws one device pixel wide.
      double dx = 1, dy = 0;
      // Converts a device step of (1, 0) into user space, ignoring translation. Under a world
      // scale of 4 it becomes (0.25, 0), so the width is 0.25 and the stroke comes out one pixel
      // wide. The hypot keeps the length right when the world is rotated.
      cairo_device_to_user_distance(cr, &dx, &dy);
      width = std::hypot(dx, dy);
    }
    cairo_set_line_width(cr, width);
    // One cap for the whole path: the start cap decides (caps differ rarely).
    cairo_set_line_cap(cr, CairoCap(pen->start_cap));
    // The miter limit matters to miter joins alone, so it is set in the default branch, which also
    // takes any join that is neither bevel nor round.
    switch (pen->join) {
      case LineJoinBevel:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
      case LineJoinRound:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
      default:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, pen->miter_limit);
        break;
    }
    if (!pen->dashes.empty()) {
      std::vector<double> dashes;
      // Pen dashes are counted in pen widths while cairo wants user units. Dashes of 3 and 1 with
      // width 2 become 6 and 2, and the offset is scaled the same way. For a zero-width pen the
      // computed one-pixel width is used.
      for (REAL d : pen->dashes) dashes.push_back(d * width);
      cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), pen->dash_offset * width);
    }
    path.AppendTo(cr);
    cairo_set_source(cr, pattern);
    cairo_stroke(cr);
  }
  cairo_pattern_destroy(pattern);
  return Ok;
}

}  // namespace detail

namespace DllExports {
namespace {

using detail::Affine;
using detail::PathData;

// Builds a single figure of straight lines. The count must be at least 1, because the first type
// is overwritten; the callers shown require 2. Three points give the types start, line, line, and
// closing adds the close flag to the last one instead of repeating the first point.
PathData Polyline(const PointF* points, INT count, bool closed) {
  PathData path;
  path.points.assign(points, points + count);
  path.types.assign(count, PathPointTypeLine);
  path.types[0] = PathPointTypeStart;
  if (closed) path.types.back() |= PathPointTypeCloseSubpath;
  return path;
}

// REAL is single precision, so integers beyond 2^24 may be rounded: 16777217 becomes 16777216. A
// count of zero or less gives an empty vector.
std::vector<PointF> ToPointF(const GpPoint* points, INT count) {
  std::vector<PointF> out;
  for (INT i = 0; i < count; ++i) out.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return out;
}

// Lets the GdipAddPath functions be used for one-off shapes: f fills a temporary path, and its
// data is copied out before the path is destroyed. Whatever f leaves there is what gets drawn, and
// an empty result draws nothing.
template <typename F>
PathData Build(F&& f) {
  GpPath path;
  f(&path);
  return path.data;
}

// The null checks for graphics and brush of most fill calls sit here, so those callers check just
// their own geometry arguments. The path has already been built when a null is rejected.
GpStatus Fill(GpGraphics* g, GpBrush* brush, const PathData& path) {
  if (g == nullptr || brush == nullptr) return InvalidParameter;
  return detail::FillPathData(g, brush, path);
}

// Counterpart of Fill for pens: the drawing calls rely on it to reject a null graphics or pen.
GpStatus Stroke(GpGraphics* g, GpPen* pen, const PathData& path) {
  if (g == nullptr || pen == nullptr) return InvalidParameter;
  return detail::StrokePathData(g, pen, path);
}

RectF RectOf(INT x, INT y, INT w, INT h) {
  return RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w), static_cast<REAL>(h));
}

}  // namespace

// Creates a graphics that draws straight onto the image's pixels. Each graphics has its own cairo
// context and state, but all made from one image share its pixel store and therefore its mutex.
// GdipDrawImageRectRect compares these pixel stores to notice an image being drawn into itself.
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  if (image == nullptr || graphics == nullptr) return InvalidParameter;
  *graphics = nullptr;
  HX_REQUIRE_INIT();
  cairo_t* cr = cairo_create(image->pixels->surface);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    // cairo_create reports failure through a context in an error state and not through null, so
    // the failed context still has to be released.
    cairo_destroy(cr);
    return OutOfMemory;
  }
  auto* g = new GpGraphics;
  g->pixels = image->pixels;
  g->cr = cr;
  *graphics = g;
  return Ok;
}
GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
  if (graphics == nullptr) return InvalidParameter;
  delete graphics;
  return Ok;
}
// Drawing calls already flush when their DrawScope ends; this flushes the surface again on
// request. The second argument is ignored.
GpStatus GdipFlush(GpGraphics* graphics, INT) {
  if (graphics == nullptr) return InvalidParameter;
  cairo_surface_flush(graphics->pixels->surface);
  return Ok;
}
// Pushes a copy of the whole state under a fresh id. Ids come from a counter that restoring does
// not turn back, so the id of a dropped entry is not handed out again soon.
GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
  if (graphics == nullptr || state == nullptr) return InvalidParameter;
  *state = graphics->next_state++;
  graphics->saved.emplace_back(*state, graphics->state);
  return Ok;
}
// Restores the state saved under the id and drops every later one.
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
  if (graphics == nullptr) return InvalidParameter;
  auto& saved = graphics->saved;
  // Searches from the newest entry down. The test decrements after comparing, so the unsigned
  // index ends the loop at zero without being used after wrapping.
  for (size_t i = saved.size(); i-- > 0;) {
    if (saved[i].first == state) {
      graphics->state = saved[i].second;
      // The matched entry goes as well, so an id can be restored once. After saving A, B and C,
      // restoring B leaves just A on the stack.
      saved.resize(i);
      break;
    }
  }
  return Ok;
}
// Containers are plain saved states: they share the stack and the id counter with
// GdipSaveGraphics, so restoring an older save also drops the containers begun after it.
GpStatus GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state) {
  return GdipSaveGraphics(graphics, state);
}
GpStatus GdipEndContainer(GpGraphics* graphics, GraphicsContainer state) {
  return GdipRestoreGraphics(graphics, state);
}

// Generates a setter and getter pair for one field of the state. The valid argument is an
// expression over the setter's parameter, which must therefore keep the name value. A rejected
// value leaves the field unchanged. Since the fields live in the state, saving and restoring
// covers them too.
#define HX_GRAPHICS_SETTING(Name, Type, field, valid)                \
  GpStatus GdipSet##Name(GpGraphics* graphics, Type value) {         \
    if (graphics == nullptr || !(valid)) return InvalidParameter;    \
    graphics->state.field = value;                                   \
    return Ok;                                                       \
  }                                                                  \
  GpStatus GdipGet##Name(GpGraphics* graphics, Type* value) {        \
    if (graphics == nullptr || value == nullptr) return InvalidParameter; \
    *value = graphics->state.field;                                  \
    return Ok;                                                       \
  }

// The range checks below depend on the numeric order of the enumerators: a value between the first
// and the last named one is accepted.
HX_GRAPHICS_SETTING(CompositingMode, CompositingMode, compositing,
                    value == CompositingModeSourceOver || value == CompositingModeSourceCopy)
HX_GRAPHICS_SETTING(CompositingQuality, CompositingQuality, compositing_quality,
                    value >= CompositingQualityDefault && value <= CompositingQualityAssumeLinear)
HX_GRAPHICS_SETTING(SmoothingMode, SmoothingMode, smoothing,
                    value >= SmoothingModeDefault && value <= SmoothingModeAntiAlias8x8)
HX_GRAPHICS_SETTING(PixelOffsetMode, PixelOffsetMode, pixel_offset,
                    value >= PixelOffsetModeDefault && value <= PixelOffsetModeHalf)
HX_GRAPHICS_SETTING(InterpolationMode, InterpolationMode, interpolation,
                    value >= InterpolationModeDefault && value <= InterpolationModeHighQualityBicubic)
HX_GRAPHICS_SETTING(TextRenderingHint, TextRenderingHint, text_hint,
                    value >= TextRenderingHintSystemDefault && value <= TextRenderingHintClearTypeGridFit)
HX_GRAPHICS_SETTING(PageUnit, GpUnit, page_unit, value >= UnitWorld && value <= UnitMillimeter && value != UnitWorld)
HX_GRAPHICS_SETTING(PageScale, REAL, page_scale, value > 0)

GpStatus GdipGetDpiX(GpGraphics* graphics, REAL* dpi) {
  // The resolution is fixed at 96, the same number the image calls below use to turn image pixels
  // into drawing units.
  if (graphics == nullptr || dpi == nullptr) return InvalidParameter;
  *dpi = 96.0f;
  return Ok;
}
GpStatus GdipGetDpiY(GpGraphics* graphics, REAL* dpi) { return GdipGetDpiX(graphics, dpi); }

// ---- world transform ----
GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  if (graphics == nullptr || matrix == nullptr) return InvalidParameter;
  graphics->state.world = matrix->affine;
  return Ok;
}
GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  if (graphics == nullptr || matrix == nullptr) return InvalidParameter;
  matrix->affine = graphics->state.world;
  return Ok;
}
GpStatus GdipResetWorldTransform(GpGraphics* graphics) {
  if (graphics == nullptr) return InvalidParameter;
  graphics->state.world = Affine();
  return Ok;
}
// The order argument decides on which side the new matrix joins the current one, that is, whether
// it acts on coordinates before or after the existing transform. Translate, scale and rotate below
// work the same way with a matrix made on the spot.
GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order) {
  if (graphics == nullptr || matrix == nullptr) return InvalidParameter;
  graphics->state.world.Combine(matrix->affine, order);
  return Ok;
}
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
  if (graphics == nullptr) return InvalidParameter;
  graphics->state.world.Combine(Affine::Translation(dx, dy), order);
  return Ok;
}
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) {
  if (graphics == nullptr) return InvalidParameter;
  graphics->state.world.Combine(Affine::Scaling(sx, sy), order);
  return Ok;
}
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order) {
  if (graphics == nullptr) return InvalidParameter;
  graphics->state.world.Combine(Affine::Rotation(angle), order);
  return Ok;
}

// ---- clipping (kept in device space) ----
namespace {

// Takes an area in world coordinates and merges it into the device-space clip. The area is passed
// by value, so transforming it leaves a caller's region untouched. Because the current transform
// is applied here, later changes to it do not move the clip.
GpStatus CombineClip(GpGraphics* graphics, detail::Area area, CombineMode mode) {
  area.Transform(graphics->state.world);
  // Combining works on a copy that replaces the clip on success, so a failure leaves the old clip
  // whole.
  detail::Area clip = graphics->state.clip;
  const Status status = clip.Combine(area, mode);
  if (status == Ok) graphics->state.clip = std::move(clip);
  return status;
}

}  // namespace

// Both clips are already in device space, so they are combined directly and neither world
// transform is applied.
GpStatus GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* source, CombineMode mode) {
  if (graphics == nullptr || source == nullptr) return InvalidParameter;
  detail::Area clip = graphics->state.clip;
  const Status status = clip.Combine(source->state.clip, mode);
  if (status == Ok) graphics->state.clip = std::move(clip);
  return status;
}
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  if (graphics == nullptr) return InvalidParameter;
  // GDI+ takes a rectangle of negative size as its mirror image.
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    height = -height;
  }
  return CombineClip(graphics, detail::Area::FromRect(RectF(x, y, width, height)), mode);
}
GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  return GdipSetClipRect(graphics, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                         static_cast<REAL>(height), mode);
}
GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
  if (graphics == nullptr || path == nullptr) return InvalidParameter;
  return CombineClip(graphics, detail::Area::FromPath(path->data), mode);
}
GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
  if (graphics == nullptr || region == nullptr) return InvalidParameter;
  return CombineClip(graphics, region->area, mode);
}
// An infinite clip limits nothing, which differs from an empty one, where nothing would be drawn.
GpStatus GdipResetClip(GpGraphics* graphics) {
  if (graphics == nullptr) return InvalidParameter;
  graphics->state.clip.MakeInfinite();
  return Ok;
}
// The offset is given in world units, but the clip is in device space, so the offset has to be
// converted first.
GpStatus GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy) {
  if (graphics == nullptr) return InvalidParameter;
  Affine linear = graphics->state.world;
  // An offset is a direction and not a position, so the translation part is removed. With a world
  // scale of 2 and a translation of 100, an offset of 5 moves the clip by 10 and not by 110.
  linear.m[4] = linear.m[5] = 0;
  const PointF d = linear.Apply(PointF(dx, dy));
  graphics->state.clip.Transform(Affine::Translation(d.X, d.Y));
  return Ok;
}
GpStatus GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy) {
  return GdipTranslateClip(graphics, static_cast<REAL>(dx), static_cast<REAL>(dy));
}
GpStatus GdipGetClip(GpGraphics* graphics, GpRegion* region) {
  if (graphics == nullptr || region == nullptr) return InvalidParameter;
  detail::Area area = graphics->state.clip;
  Affine inverse = graphics->state.world;
  // The clip is handed out in world coordinates, which needs the inverse transform. A world matrix
  // that cannot be inverted, such as a scale by zero, has no such answer, and the caller's region
  // is left unchanged.
  if (!inverse.Invert()) return GenericError;
  area.Transform(inverse);
  region->area = std::move(area);
  return Ok;
}
// Goes through GdipGetClip, so the bounds describe the clip after conversion to world coordinates,
// and a world transform that cannot be inverted gives its error here too.
GpStatus GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect) {
  if (graphics == nullptr || rect == nullptr) return InvalidParameter;
  GpRegion region;
  const Status status = GdipGetClip(graphics, &region);
  if (status != Ok) return status;
  return GdipGetRegionBounds(&region, graphics, rect);
}
GpStatus GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect) {
  if (graphics == nullptr || rect == nullptr) return InvalidParameter;
  GpRegion region;
  const Status status = GdipGetClip(graphics, &region);
  if (status != Ok) return status;
  return GdipGetRegionBoundsI(&region, graphics, rect);
}
GpStatus GdipIsClipEmpty(GpGraphics* graphics, BOOL* result) {
  if (graphics == nullptr || result == nullptr) return InvalidParameter;
  // The device-space clip is tested as it stands. No inverse is needed, so this also works where
  // GdipGetClip would fail.
  GpRegion region{graphics->state.clip};
  return GdipIsEmptyRegion(&region, graphics, result);
}

// ---- drawing ----
// Clear sets every pixel inside the clip, whatever the compositing mode.
GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  if (graphics == nullptr) return InvalidParameter;
  detail::DrawScope scope(graphics);
  cairo_t* cr = scope.cr();
  // Overrides the operator DrawScope took from the compositing mode, so a transparent colour
  // erases instead of leaving the pixels as they were.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The colour holds alpha, red, green and blue from the top byte down, and cairo takes them as
  // fractions with alpha last. 0x80FF0000 gives red 1.0, green 0, blue 0 and alpha 128/255, about
  // 0.5.
  cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0,
                        ((color >> 24) & 0xff) / 255.0);
  cairo_paint(cr);
  return Ok;
}

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  const PointF points[2] = {PointF(x1, y1), PointF(x2, y2)};
  return Stroke(graphics, pen, Polyline(points, 2, false));
}
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  return GdipDrawLine(graphics, pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                      static_cast<REAL>(y2));
}
GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  if (points == nullptr || count < 2) return InvalidParameter;
  return Stroke(graphics, pen, Polyline(points, count, false));
}
GpStatus GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  // Checked before the conversion, which reads the points. The other integer versions that take
  // arrays of points do the same.
  if (points == nullptr || count < 2) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipDrawLines(graphics, pen, pf.data(), count);
}
// Arcs and pies need a positive size, so zero and negative sizes are refused here before a path is
// built.
GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start_angle,
                     REAL sweep_angle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  return Stroke(graphics, pen,
                Build([&](GpPath* p) { GdipAddPathArc(p, x, y, width, height, start_angle, sweep_angle); }));
}
GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start_angle,
                      REAL sweep_angle) {
  return GdipDrawArc(graphics, pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                     static_cast<REAL>(height), start_angle, sweep_angle);
}
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                        REAL x4, REAL y4) {
  const PointF points[4] = {PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4)};
  return GdipDrawBeziers(graphics, pen, points, 4);
}
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                         INT y4) {
  return GdipDrawBezier(graphics, pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                        static_cast<REAL>(y2), static_cast<REAL>(x3), static_cast<REAL>(y3), static_cast<REAL>(x4),
                        static_cast<REAL>(y4));
}
GpStatus GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  // One curve takes 4 points and each further one adds 3, since it starts where the last one
  // ended. Counts of 4, 7 and 10 pass; 5 leaves a remainder of 1 and is refused.
  if (points == nullptr || count < 4 || (count - 1) % 3 != 0) return InvalidParameter;
  return Stroke(graphics, pen, Build([&](GpPath* p) { GdipAddPathBeziers(p, points, count); }));
}
GpStatus GdipDrawBeziersI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  // Checks just what the conversion needs; the rule on the number of points is applied by
  // GdipDrawBeziers.
  if (points == nullptr || count < 4) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipDrawBeziers(graphics, pen, pf.data(), count);
}
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return Stroke(graphics, pen, Build([&](GpPath* p) { GdipAddPathRectangle(p, x, y, width, height); }));
}
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  const RectF r = RectOf(x, y, width, height);
  return GdipDrawRectangle(graphics, pen, r.X, r.Y, r.Width, r.Height);
}
GpStatus GdipDrawRectangles(GpGraphics* graphics, GpPen* pen, const GpRectF* rects, INT count) {
  if (rects == nullptr || count <= 0) return InvalidParameter;
  // All rectangles go into one path and one stroke, so with a half-transparent pen the places
  // where outlines cross are blended once and not twice.
  return Stroke(graphics, pen, Build([&](GpPath* p) { GdipAddPathRectangles(p, rects, count); }));
}
GpStatus GdipDrawRectanglesI(GpGraphics* graphics, GpPen* pen, const GpRect* rects, INT count) {
  if (rects == nullptr || count <= 0) return InvalidParameter;
  return Stroke(graphics, pen, Build([&](GpPath* p) { GdipAddPathRectanglesI(p, rects, count); }));
}
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return Stroke(graphics, pen, Build([&](GpPath* p) { GdipAddPathEllipse(p, x, y, width, height); }));
}
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  const RectF r = RectOf(x, y, width, height);
  return GdipDrawEllipse(graphics, pen, r.X, r.Y, r.Width, r.Height);
}
GpStatus GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start_angle,
                     REAL sweep_angle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  return Stroke(graphics, pen,
                Build([&](GpPath* p) { GdipAddPathPie(p, x, y, width, height, start_angle, sweep_angle); }));
}
GpStatus GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start_angle,
                      REAL sweep_angle) {
  const RectF r = RectOf(x, y, width, height);
  return GdipDrawPie(graphics, pen, r.X, r.Y, r.Width, r.Height, start_angle, sweep_angle);
}
GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  // Two points are enough: the closing line runs back to the first.
  if (points == nullptr || count < 2) return InvalidParameter;
  return Stroke(graphics, pen, Polyline(points, count, true));
}
GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  if (points == nullptr || count < 2) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipDrawPolygon(graphics, pen, pf.data(), count);
}
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  return Stroke(graphics, pen, path->data);
}
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return Fill(graphics, brush, Build([&](GpPath* p) { GdipAddPathRectangle(p, x, y, width, height); }));
}
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  const RectF r = RectOf(x, y, width, height);
  return GdipFillRectangle(graphics, brush, r.X, r.Y, r.Width, r.Height);
}
GpStatus GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, const GpRectF* rects, INT count) {
  if (rects == nullptr || count <= 0) return InvalidParameter;
  return Fill(graphics, brush, Build([&](GpPath* p) {
                // With the winding rule, areas where rectangles of the same direction overlap stay
                // filled. Under the alternate rule, a spot covered by two of them would count as
                // outside and become a hole.
                p->data.fill_mode = FillModeWinding;
                GdipAddPathRectangles(p, rects, count);
              }));
}
GpStatus GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count) {
  if (rects == nullptr || count <= 0) return InvalidParameter;
  return Fill(graphics, brush, Build([&](GpPath* p) {
                p->data.fill_mode = FillModeWinding;
                GdipAddPathRectanglesI(p, rects, count);
              }));
}
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return Fill(graphics, brush, Build([&](GpPath* p) { GdipAddPathEllipse(p, x, y, width, height); }));
}
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  const RectF r = RectOf(x, y, width, height);
  return GdipFillEllipse(graphics, brush, r.X, r.Y, r.Width, r.Height);
}
GpStatus GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                     REAL start_angle, REAL sweep_angle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  return Fill(graphics, brush,
              Build([&](GpPath* p) { GdipAddPathPie(p, x, y, width, height, start_angle, sweep_angle); }));
}
GpStatus GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height, REAL start_angle,
                      REAL sweep_angle) {
  const RectF r = RectOf(x, y, width, height);
  return GdipFillPie(graphics, brush, r.X, r.Y, r.Width, r.Height, start_angle, sweep_angle);
}
GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                         GpFillMode fill_mode) {
  if (points == nullptr || count < 2) return InvalidParameter;
  PathData path = Polyline(points, count, true);
  // The mode matters where the outline crosses itself: the middle of a five-pointed star drawn in
  // one stroke is filled under winding and left open under alternate.
  path.fill_mode = fill_mode;
  return Fill(graphics, brush, path);
}
GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                          GpFillMode fill_mode) {
  if (points == nullptr || count < 2) return InvalidParameter;
  const std::vector<PointF> pf = ToPointF(points, count);
  return GdipFillPolygon(graphics, brush, pf.data(), count, fill_mode);
}
GpStatus GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count) {
  return GdipFillPolygon(graphics, brush, points, count, FillModeAlternate);
}
GpStatus GdipFillPolygon2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count) {
  return GdipFillPolygonI(graphics, brush, points, count, FillModeAlternate);
}
// The path brings its own fill mode, so there is no argument for it.
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  return Fill(graphics, brush, path->data);
}
GpStatus GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region) {
  if (graphics == nullptr || brush == nullptr || region == nullptr) return InvalidParameter;
  if (region->area.empty) return Ok;
  // Paint through the region as an extra clip.
  const GpGraphics::State saved = graphics->state;
  const Status status = GdipSetClipRegion(graphics, region, CombineModeIntersect);
  // Returning without restoring is enough here, since a failed combine has not changed the clip.
  if (status != Ok) return status;
  cairo_pattern_t* pattern = brush->Pattern();
  {
    detail::DrawScope scope(graphics);
    // Set under the world matrix, as in FillPathData, so the brush lines up with ordinary fills.
    // The paint covers whatever the clip lets through, and as clips have hard edges, the region's
    // outline is not smoothed even when smoothing is on.
    cairo_set_source(scope.cr(), pattern);
    cairo_paint(scope.cr());
  }
  cairo_pattern_destroy(pattern);
  graphics->state = saved;
  return Ok;
}

// ---- images ----
// Image pixels land on whole device pixels whatever the offset mode, so a
// same-size draw copies the bytes exactly.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dst_x, REAL dst_y, REAL dst_width,
                               REAL dst_height, REAL src_x, REAL src_y, REAL src_width, REAL src_height,
                               GpUnit src_unit, const GpImageAttributes* attributes, void* callback, void*) {
  if (graphics == nullptr || image == nullptr) return InvalidParameter;
  // Source rectangles in pixels are supported, without attributes or a callback. This comes before
  // the size test, so another unit is refused even for an empty rectangle.
  if (src_unit != UnitPixel || attributes != nullptr || callback != nullptr) return NotImplemented;
  // Nothing to draw counts as success, and the divisions by the target size below are kept from
  // dividing by zero.
  if (src_width == 0 || src_height == 0 || dst_width == 0 || dst_height == 0) return Ok;
  cairo_surface_t* source = nullptr;
  detail::PixelStore& store = *image->pixels;
  if (image->pixels == graphics->pixels || store.external_argb != nullptr) {
    // Drawing a bitmap into itself, or one over caller memory: take a copy first.
    std::unique_lock<std::mutex> lock(store.mutex, std::defer_lock);
    if (image->pixels != graphics->pixels) lock.lock();
    store.Import();
    cairo_surface_flush(store.surface);
    // The copy has the format and size of the original, so its pixels need no conversion and
    // source coordinates stay valid.
    source = cairo_image_surface_create(cairo_image_surface_get_format(store.surface), store.width, store.height);
    cairo_t* copy = cairo_create(source);
    cairo_set_source_surface(copy, store.surface, 0, 0);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_paint(copy);
    cairo_destroy(copy);
  } else {
    // Takes an extra reference so that both branches own one, and the single destroy below fits
    // either case.
    source = cairo_surface_reference(store.surface);
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
  // The pattern holds its own reference to the surface, which therefore lives until the pattern is
  // destroyed.
  cairo_surface_destroy(source);
  cairo_matrix_t m;
  // A pattern matrix maps from the target to the source, and cairo applies the call made last
  // first: move the target corner to zero, scale, then add the source corner. With target x 100
  // and width 50, source x 10 and width 100, x = 100 maps to 10 and x = 150 to 110.
  cairo_matrix_init_translate(&m, src_x, src_y);
  cairo_matrix_scale(&m, src_width / dst_width, src_height / dst_height);
  cairo_matrix_translate(&m, -dst_x, -dst_y);
  cairo_pattern_set_matrix(pattern, &m);
  // Samples that fall outside the image repeat its edge pixels, so a scaled image does not fade
  // towards transparent at its border.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // Rectangles of equal size need no interpolation, so the nearest pixel is taken even if the
  // state asks for a smoother mode.
  const bool same_size = src_width == dst_width && src_height == dst_height;
  cairo_pattern_set_filter(pattern, graphics->state.interpolation == InterpolationModeNearestNeighbor || same_size
                                        ? CAIRO_FILTER_NEAREST
                                        : CAIRO_FILTER_GOOD);
  {
    // False leaves out the half-pixel shift: a target x of 10 starts at the left edge of device
    // pixel 10 and not in its middle.
    detail::DrawScope scope(graphics, false);
    cairo_t* cr = scope.cr();
    cairo_rectangle(cr, dst_x, dst_y, dst_width, dst_height);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
  }
  cairo_pattern_destroy(pattern);
  return Ok;
}
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dst_x, INT dst_y, INT dst_width,
                                INT dst_height, INT src_x, INT src_y, INT src_width, INT src_height,
                                GpUnit src_unit, const GpImageAttributes* attributes, void* callback,
                                void* callback_data) {
  return GdipDrawImageRectRect(graphics, image, static_cast<REAL>(dst_x), static_cast<REAL>(dst_y),
                               static_cast<REAL>(dst_width), static_cast<REAL>(dst_height),
                               static_cast<REAL>(src_x), static_cast<REAL>(src_y), static_cast<REAL>(src_width),
                               static_cast<REAL>(src_height), src_unit, attributes, callback, callback_data);
}
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  // The image size is read here, ahead of the check in GdipDrawImageRectRect, so null has to be
  // caught first. The graphics is checked there.
  if (image == nullptr) return InvalidParameter;
  return GdipDrawImageRectRect(graphics, image, x, y, width, height, 0, 0, static_cast<REAL>(image->pixels->width),
                               static_cast<REAL>(image->pixels->height), UnitPixel, nullptr, nullptr, nullptr);
}
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  return GdipDrawImageRect(graphics, image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                           static_cast<REAL>(height));
}
// At the image's physical size: its pixels scaled by the ratio of resolutions.
GpStatus GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y) {
  if (image == nullptr) return InvalidParameter;
  // An image 200 pixels wide at 192 dpi is drawn 100 units wide. At 96 dpi the target size equals
  // the pixel size, which selects the exact copy.
  return GdipDrawImageRect(graphics, image, x, y, image->pixels->width * 96.0f / image->dpi_x,
                           image->pixels->height * 96.0f / image->dpi_y);
}
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  return GdipDrawImage(graphics, image, static_cast<REAL>(x), static_cast<REAL>(y));
}
GpStatus GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL src_x, REAL src_y,
                                REAL src_width, REAL src_height, GpUnit src_unit) {
  if (image == nullptr) return InvalidParameter;
  // The target size follows from the source rectangle: 50 source pixels at 192 dpi cover 25 units.
  // The unit is passed on unchanged, so anything but pixels is refused by the call.
  return GdipDrawImageRectRect(graphics, image, x, y, src_width * 96.0f / image->dpi_x,
                               src_height * 96.0f / image->dpi_y, src_x, src_y, src_width, src_height, src_unit,
                               nullptr, nullptr, nullptr);
}
GpStatus GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT src_x, INT src_y,
                                 INT src_width, INT src_height, GpUnit src_unit) {
  return GdipDrawImagePointRect(graphics, image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(src_x),
                                static_cast<REAL>(src_y), static_cast<REAL>(src_width),
                                static_cast<REAL>(src_height), src_unit);
}

}  // namespace DllExports
}  // namespace Gdiplus
