// The native objects behind the flat calls, shared by the layer's sources.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdiplus.h"

namespace Gdiplus {
namespace detail {

// ---- start-up ----
bool Initialized();
#define HX_REQUIRE_INIT() \
  if (!::Gdiplus::detail::Initialized()) return GdiplusNotInitialized

// ---- geometry ----
// A step count from a computed value, clamped to [low, high] before it is
// made an int: infinite values give high, a NaN gives low.
inline int ClampedCount(double value, int low, int high) {
  if (!(value >= low)) return low;
  if (value >= high) return high;
  return static_cast<int>(value);
}

struct Affine {
  REAL m[6] = {1, 0, 0, 1, 0, 0};  // m11 m12 m21 m22 dx dy, row vectors as GDI+
  static Affine Translation(REAL dx, REAL dy) { return Affine{{1, 0, 0, 1, dx, dy}}; }
  static Affine Scaling(REAL sx, REAL sy) { return Affine{{sx, 0, 0, sy, 0, 0}}; }
  static Affine Rotation(REAL degrees);
  static Affine Shearing(REAL sx, REAL sy) { return Affine{{1, sy, sx, 1, 0, 0}}; }
  // a then b.
  static Affine Multiply(const Affine& a, const Affine& b);
  void Combine(const Affine& other, MatrixOrder order) {
    *this = order == MatrixOrderPrepend ? Multiply(other, *this) : Multiply(*this, other);
  }
  bool Invert();
  bool IsIdentity() const {
    return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0;
  }
  PointF Apply(PointF p) const { return PointF(m[0] * p.X + m[2] * p.Y + m[4], m[1] * p.X + m[3] * p.Y + m[5]); }
  cairo_matrix_t ToCairo() const;
};

// A path as GDI+ stores it: points with a type byte each.
struct PathData {
  std::vector<PointF> points;
  std::vector<BYTE> types;
  FillMode fill_mode = FillModeAlternate;

  void Transform(const Affine& a) {
    for (PointF& p : points) p = a.Apply(p);
  }
  // Appends the figures to cairo's current path.
  void AppendTo(cairo_t* cr) const;
  // Each figure as a polygon (Beziers flattened); closed tells whether it was closed.
  struct Polygon {
    std::vector<PointF> points;
    std::vector<int> source_index;  // index of the path point each vertex is at or after
    std::vector<float> source_t;    // position between that point and the next
    bool closed = false;
  };
  // Without sources, only the points are filled in (source_index and
  // source_t stay empty).
  std::vector<Polygon> Flatten(REAL tolerance = 0.1f, bool sources = true) const;
  bool Bounds(RectF* bounds) const;
};

// Clip or region: the intersection of shapes (each in the same space), or
// everything (infinite), or nothing.
struct Area {
  bool infinite = true;
  bool empty = false;
  struct Shape {
    PathData path;
    bool inverted = false;  // the shape's complement (from Exclude)
  };
  std::vector<Shape> shapes;

  void MakeInfinite() {
    infinite = true;
    empty = false;
    shapes.clear();
  }
  void MakeEmpty() {
    infinite = false;
    empty = true;
    shapes.clear();
  }
  void Transform(const Affine& a) {
    for (Shape& s : shapes) s.path.Transform(a);
  }
  Status Combine(const Area& other, CombineMode mode);
  // Applies the area as cairo's clip (device space, current matrix identity).
  void Clip(cairo_t* cr) const;
  bool Bounds(RectF* bounds) const;  // false for infinite
  static Area FromPath(const PathData& path);
  static Area FromRect(const RectF& rect);
};

// ---- pixels ----
inline BYTE Premultiply(BYTE c, BYTE a) { return static_cast<BYTE>((c * a + 127) / 255); }
inline BYTE Unpremultiply(BYTE c, BYTE a) {
  if (a == 0) return 0;
  const unsigned v = (c * 255u + a / 2u) / a;
  return static_cast<BYTE>(v > 255u ? 255u : v);
}
ARGB PremultipliedToArgb(std::uint32_t pixel);
std::uint32_t ArgbToPremultiplied(ARGB argb);

// The pixels of a bitmap: a cairo image surface (ARGB32 premultiplied for the
// formats with alpha, RGB24 otherwise). A bitmap over caller memory in
// straight ARGB keeps a premultiplied copy, synchronised around each use.
struct PixelStore {
  cairo_surface_t* surface = nullptr;
  int width = 0;
  int height = 0;
  BYTE* external_argb = nullptr;
  int external_stride = 0;
  std::mutex mutex;  // serialises the synchronisation of external pixels

  ~PixelStore();
  void Import();  // caller memory -> surface
  void Export();  // surface -> caller memory
  bool HasAlpha() const { return cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32; }
};

}  // namespace detail

class GpMatrix {
 public:
  detail::Affine affine;
};

class GpPath {
 public:
  detail::PathData data;
  bool start_new_figure = true;
};

class GpRegion {
 public:
  detail::Area area;
};

class GpImage {
 public:
  virtual ~GpImage() = default;
  std::shared_ptr<detail::PixelStore> pixels;
  PixelFormat format = PixelFormat32bppARGB;
  GUID raw_format{};
  REAL dpi_x = 96.0f;
  REAL dpi_y = 96.0f;
  struct Lock {
    bool active = false;
    Rect rect;
    UINT flags = 0;
    PixelFormat format = 0;
    void* scan0 = nullptr;
    INT stride = 0;
    std::vector<BYTE> buffer;
    bool direct = false;  // scan0 points into the surface itself
  } lock;
};

class GpBitmap : public GpImage {};

class GpBrush {
 public:
  virtual ~GpBrush() = default;
  virtual BrushType Type() const = 0;
  virtual GpBrush* Clone() const = 0;
  // A cairo pattern in world coordinates (cairo's user space when drawing).
  virtual cairo_pattern_t* Pattern() const = 0;
};

class GpSolidFill : public GpBrush {
 public:
  ARGB color = 0;
  BrushType Type() const override { return BrushTypeSolidColor; }
  GpBrush* Clone() const override { return new GpSolidFill(*this); }
  cairo_pattern_t* Pattern() const override;
};

class GpLineGradient : public GpBrush {
 public:
  // Gradient coordinate u (0 at the start colour, 1 at the end) = a x + b y + c,
  // before the brush transform.
  double a = 1, b = 0, c = 0;
  RectF rect;
  ARGB colors[2] = {0, 0};
  std::vector<REAL> blend_factors, blend_positions;
  std::vector<ARGB> preset_colors;
  std::vector<REAL> preset_positions;
  WrapMode wrap = WrapModeTile;
  BOOL gamma = FALSE;
  detail::Affine transform;
  BrushType Type() const override { return BrushTypeLinearGradient; }
  GpBrush* Clone() const override { return new GpLineGradient(*this); }
  cairo_pattern_t* Pattern() const override;
};

class GpPathGradient : public GpBrush {
 public:
  detail::PathData path;
  ARGB center_color = 0xFF000000u;
  PointF center;
  std::vector<ARGB> surround;  // one per path point
  WrapMode wrap = WrapModeClamp;
  std::vector<REAL> blend_factors, blend_positions;
  std::vector<ARGB> preset_colors;
  std::vector<REAL> preset_positions;
  REAL focus_x = 0, focus_y = 0;
  detail::Affine transform;
  BrushType Type() const override { return BrushTypePathGradient; }
  GpBrush* Clone() const override { return new GpPathGradient(*this); }
  cairo_pattern_t* Pattern() const override;
};

class GpTexture : public GpBrush {
 public:
  ~GpTexture() override;
  GpTexture() = default;
  GpTexture(const GpTexture& other);
  GpTexture& operator=(const GpTexture&) = delete;
  cairo_surface_t* surface = nullptr;  // a copy of the image's pixels
  GpImage* image = nullptr;            // a copy of the image, given out by GdipGetTextureImage
  WrapMode wrap = WrapModeTile;
  detail::Affine transform;
  BrushType Type() const override { return BrushTypeTextureFill; }
  GpBrush* Clone() const override { return new GpTexture(*this); }
  cairo_pattern_t* Pattern() const override;
};

class GpPen {
 public:
  GpPen() = default;
  GpPen(const GpPen& other);
  GpPen& operator=(const GpPen&) = delete;
  ARGB color = 0xFF000000u;
  REAL width = 1.0f;
  Unit unit = UnitWorld;
  std::unique_ptr<GpBrush> brush;  // null: the solid colour
  LineCap start_cap = LineCapFlat;
  LineCap end_cap = LineCapFlat;
  DashCap dash_cap = DashCapFlat;
  LineJoin join = LineJoinMiter;
  REAL miter_limit = 10.0f;
  DashStyle dash_style = DashStyleSolid;
  std::vector<REAL> dashes;
  REAL dash_offset = 0;
  PenAlignment alignment = PenAlignmentCenter;
};

namespace detail {
struct FaceData;
struct FamilyData;
}  // namespace detail

class GpFontFamily {
 public:
  std::shared_ptr<const detail::FamilyData> family;
  bool is_static = false;  // a generic family: deleting it does nothing
};

class GpFontCollection {
 public:
  bool installed = false;
  std::vector<std::shared_ptr<const detail::FamilyData>> families;  // private collections
};

class GpFont {
 public:
  ~GpFont();
  GpFont() = default;
  GpFont(const GpFont&) = delete;
  GpFont& operator=(const GpFont&) = delete;
  std::shared_ptr<const detail::FamilyData> family;
  std::shared_ptr<const detail::FaceData> face;
  REAL size = 0;
  INT style = 0;
  Unit unit = UnitPoint;
  REAL em_pixels = 0;                          // the em in world units
  cairo_scaled_font_t* measure_font = nullptr;  // at em_pixels, identity device transform
};

class GpStringFormat {
 public:
  INT flags = 0;
  LANGID language = 0;
  StringAlignment align = StringAlignmentNear;
  StringAlignment line_align = StringAlignmentNear;
  StringTrimming trimming = StringTrimmingCharacter;
  INT hotkey_prefix = HotkeyPrefixNone;
  bool typographic = false;
  bool is_static = false;
};

class GpGraphics {
 public:
  ~GpGraphics();
  std::shared_ptr<detail::PixelStore> pixels;
  cairo_t* cr = nullptr;
  struct State {
    detail::Affine world;
    detail::Area clip;  // device space
    SmoothingMode smoothing = SmoothingModeNone;
    PixelOffsetMode pixel_offset = PixelOffsetModeDefault;
    CompositingMode compositing = CompositingModeSourceOver;
    CompositingQuality compositing_quality = CompositingQualityDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    TextRenderingHint text_hint = TextRenderingHintSystemDefault;
    Unit page_unit = UnitDisplay;
    REAL page_scale = 1.0f;
  } state;
  std::vector<std::pair<UINT, State>> saved;
  UINT next_state = 1;
};

namespace detail {

// The transform from world to cairo's device space (pixel offset included).
cairo_matrix_t DeviceMatrix(const GpGraphics* g);
// One drawing operation on a graphics: saves cairo's state, applies the clip,
// the transform, antialiasing and the compositing operator; on leaving,
// restores it and hands pixels back to caller memory where needed.
class DrawScope {
 public:
  explicit DrawScope(GpGraphics* g, bool pixel_offset = true);
  ~DrawScope();
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  GpGraphics* g_;
  cairo_t* cr_;
};
Status FillPathData(GpGraphics* g, const GpBrush* brush, const PathData& path);
// An anti-aliased fill without cairo's rasteriser, inside a DrawScope; false
// where the brush, compositing, clip or surface need cairo.
bool FillPathSpans(GpGraphics* g, const GpBrush* brush, const PathData& path, cairo_t* cr);
Status StrokePathData(GpGraphics* g, const GpPen* pen, const PathData& path);

// Wide strings (one UTF-16 unit or one code point per WCHAR) to UTF-8.
std::string WideToUtf8(const WCHAR* text, INT length);

// Picture decoding and encoding.
Status DecodeImage(const BYTE* data, size_t size, GpImage** image);
Status EncodePng(GpImage* image, std::vector<BYTE>* out);
GpBitmap* NewBitmap(int width, int height, PixelFormat format, Status* status);

}  // namespace detail
}  // namespace Gdiplus
