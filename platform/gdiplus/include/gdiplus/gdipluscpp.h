// The GDI+ C++ classes over the flat calls, with GDI+'s names and overloads.
// Each object holds its native pointer and the last failing status; a
// method on an object whose native pointer is null returns InvalidParameter.
#pragma once

#include "gdiplus/gdiplusflat.h"

namespace Gdiplus {

class Graphics;
class GraphicsPath;
class FontCollection;
class Font;
class ImageAttributes;

#define HX_GDIPLUS_STATUS_MEMBERS                         \
 public:                                                  \
  Status GetLastStatus() const {                          \
    const Status status = lastResult;                     \
    lastResult = Ok;                                      \
    return status;                                        \
  }                                                       \
                                                          \
 protected:                                               \
  Status SetStatus(Status status) const {                 \
    if (status != Ok) lastResult = status;                \
    return status;                                        \
  }                                                       \
  mutable Status lastResult = Ok;

class Matrix {
 public:
  friend class Graphics;
  friend class GraphicsPath;
  friend class LinearGradientBrush;
  friend class PathGradientBrush;
  friend class TextureBrush;
  friend class Pen;
  friend class Region;

  Matrix() { lastResult = DllExports::GdipCreateMatrix(&nativeMatrix); }
  Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    lastResult = DllExports::GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
  }
  ~Matrix() { DllExports::GdipDeleteMatrix(nativeMatrix); }
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;

  Matrix* Clone() const {
    GpMatrix* clone = nullptr;
    SetStatus(DllExports::GdipCloneMatrix(nativeMatrix, &clone));
    return new Matrix(clone, lastResult);
  }
  Status GetElements(REAL* m) const { return SetStatus(DllExports::GdipGetMatrixElements(nativeMatrix, m)); }
  Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    return SetStatus(DllExports::GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
  }
  REAL OffsetX() const {
    REAL m[6] = {};
    return GetElements(m) == Ok ? m[4] : 0.0f;
  }
  REAL OffsetY() const {
    REAL m[6] = {};
    return GetElements(m) == Ok ? m[5] : 0.0f;
  }
  Status Reset() { return SetStatus(DllExports::GdipSetMatrixElements(nativeMatrix, 1, 0, 0, 1, 0, 0)); }
  Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(
        DllExports::GdipMultiplyMatrix(nativeMatrix, matrix ? matrix->nativeMatrix : nullptr, order));
  }
  Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipTranslateMatrix(nativeMatrix, dx, dy, order));
  }
  Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipScaleMatrix(nativeMatrix, sx, sy, order));
  }
  Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipRotateMatrix(nativeMatrix, angle, order));
  }
  Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend) {
    if (order == MatrixOrderPrepend) {
      SetStatus(DllExports::GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
      SetStatus(DllExports::GdipRotateMatrix(nativeMatrix, angle, order));
      return SetStatus(DllExports::GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
    }
    SetStatus(DllExports::GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
    SetStatus(DllExports::GdipRotateMatrix(nativeMatrix, angle, order));
    return SetStatus(DllExports::GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
  }
  Status Shear(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipShearMatrix(nativeMatrix, sx, sy, order));
  }
  Status Invert() { return SetStatus(DllExports::GdipInvertMatrix(nativeMatrix)); }
  Status TransformPoints(PointF* points, INT count = 1) const {
    return SetStatus(DllExports::GdipTransformMatrixPoints(nativeMatrix, points, count));
  }
  Status TransformPoints(Point* points, INT count = 1) const {
    return SetStatus(DllExports::GdipTransformMatrixPointsI(nativeMatrix, points, count));
  }
  Status TransformVectors(PointF* points, INT count = 1) const {
    return SetStatus(DllExports::GdipVectorTransformMatrixPoints(nativeMatrix, points, count));
  }
  BOOL IsInvertible() const {
    BOOL result = FALSE;
    SetStatus(DllExports::GdipIsMatrixInvertible(nativeMatrix, &result));
    return result;
  }
  BOOL IsIdentity() const {
    BOOL result = FALSE;
    SetStatus(DllExports::GdipIsMatrixIdentity(nativeMatrix, &result));
    return result;
  }
  BOOL Equals(const Matrix* matrix) const {
    BOOL result = FALSE;
    SetStatus(DllExports::GdipIsMatrixEqual(nativeMatrix, matrix ? matrix->nativeMatrix : nullptr, &result));
    return result;
  }

 protected:
  Matrix(GpMatrix* native, Status status) : nativeMatrix(native) { lastResult = status; }
  GpMatrix* nativeMatrix = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class Region {
 public:
  friend class Graphics;

  Region() { lastResult = DllExports::GdipCreateRegion(&nativeRegion); }
  explicit Region(const RectF& rect) { lastResult = DllExports::GdipCreateRegionRect(&rect, &nativeRegion); }
  explicit Region(const Rect& rect) { lastResult = DllExports::GdipCreateRegionRectI(&rect, &nativeRegion); }
  explicit Region(const GraphicsPath* path);
  ~Region() { DllExports::GdipDeleteRegion(nativeRegion); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  Region* Clone() const {
    GpRegion* clone = nullptr;
    SetStatus(DllExports::GdipCloneRegion(nativeRegion, &clone));
    return new Region(clone, lastResult);
  }
  Status MakeInfinite() { return SetStatus(DllExports::GdipSetInfinite(nativeRegion)); }
  Status MakeEmpty() { return SetStatus(DllExports::GdipSetEmpty(nativeRegion)); }
  Status Intersect(const RectF& rect) {
    return SetStatus(DllExports::GdipCombineRegionRect(nativeRegion, &rect, CombineModeIntersect));
  }
  Status Intersect(const Rect& rect) {
    return SetStatus(DllExports::GdipCombineRegionRectI(nativeRegion, &rect, CombineModeIntersect));
  }
  Status Intersect(const GraphicsPath* path);
  Status Intersect(const Region* region) {
    return SetStatus(DllExports::GdipCombineRegionRegion(nativeRegion, region ? region->nativeRegion : nullptr,
                                                         CombineModeIntersect));
  }
  Status Union(const RectF& rect) {
    return SetStatus(DllExports::GdipCombineRegionRect(nativeRegion, &rect, CombineModeUnion));
  }
  Status Union(const Rect& rect) {
    return SetStatus(DllExports::GdipCombineRegionRectI(nativeRegion, &rect, CombineModeUnion));
  }
  Status Union(const Region* region) {
    return SetStatus(DllExports::GdipCombineRegionRegion(nativeRegion, region ? region->nativeRegion : nullptr,
                                                         CombineModeUnion));
  }
  Status Exclude(const RectF& rect) {
    return SetStatus(DllExports::GdipCombineRegionRect(nativeRegion, &rect, CombineModeExclude));
  }
  Status Exclude(const Rect& rect) {
    return SetStatus(DllExports::GdipCombineRegionRectI(nativeRegion, &rect, CombineModeExclude));
  }
  Status Translate(REAL dx, REAL dy) { return SetStatus(DllExports::GdipTranslateRegion(nativeRegion, dx, dy)); }
  Status Translate(INT dx, INT dy) { return SetStatus(DllExports::GdipTranslateRegionI(nativeRegion, dx, dy)); }
  Status GetBounds(RectF* rect, const Graphics* graphics) const;
  Status GetBounds(Rect* rect, const Graphics* graphics) const;
  BOOL IsEmpty(const Graphics* graphics) const;
  BOOL IsInfinite(const Graphics* graphics) const;
  BOOL IsVisible(const PointF& point, const Graphics* graphics = nullptr) const;

 protected:
  Region(GpRegion* native, Status status) : nativeRegion(native) { lastResult = status; }
  GpRegion* nativeRegion = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class Image {
 public:
  friend class Graphics;
  friend class TextureBrush;

  explicit Image(const WCHAR* filename, BOOL use_embedded_color_management = FALSE) {
    (void)use_embedded_color_management;
    lastResult = DllExports::GdipLoadImageFromFile(filename, &nativeImage);
  }
  explicit Image(IStream* stream, BOOL use_embedded_color_management = FALSE) {
    (void)use_embedded_color_management;
    lastResult = DllExports::GdipLoadImageFromStream(stream, &nativeImage);
  }
  static Image* FromFile(const WCHAR* filename, BOOL use_embedded_color_management = FALSE) {
    return new Image(filename, use_embedded_color_management);
  }
  static Image* FromStream(IStream* stream, BOOL use_embedded_color_management = FALSE) {
    return new Image(stream, use_embedded_color_management);
  }
  virtual ~Image() { DllExports::GdipDisposeImage(nativeImage); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  virtual Image* Clone() {
    GpImage* clone = nullptr;
    SetStatus(DllExports::GdipCloneImage(nativeImage, &clone));
    return new Image(clone, lastResult);
  }
  UINT GetWidth() {
    UINT width = 0;
    SetStatus(DllExports::GdipGetImageWidth(nativeImage, &width));
    return width;
  }
  UINT GetHeight() {
    UINT height = 0;
    SetStatus(DllExports::GdipGetImageHeight(nativeImage, &height));
    return height;
  }
  PixelFormat GetPixelFormat() {
    PixelFormat format = PixelFormatUndefined;
    SetStatus(DllExports::GdipGetImagePixelFormat(nativeImage, &format));
    return format;
  }
  ImageType GetType() const {
    ImageType type = ImageTypeUnknown;
    SetStatus(DllExports::GdipGetImageType(nativeImage, &type));
    return type;
  }
  Status GetRawFormat(GUID* format) { return SetStatus(DllExports::GdipGetImageRawFormat(nativeImage, format)); }
  Status GetBounds(RectF* rect, Unit* unit) {
    return SetStatus(DllExports::GdipGetImageBounds(nativeImage, rect, unit));
  }
  Status GetPhysicalDimension(SizeF* size) {
    if (size == nullptr) return SetStatus(InvalidParameter);
    return SetStatus(DllExports::GdipGetImageDimension(nativeImage, &size->Width, &size->Height));
  }
  REAL GetHorizontalResolution() {
    REAL dpi = 0;
    SetStatus(DllExports::GdipGetImageHorizontalResolution(nativeImage, &dpi));
    return dpi;
  }
  REAL GetVerticalResolution() {
    REAL dpi = 0;
    SetStatus(DllExports::GdipGetImageVerticalResolution(nativeImage, &dpi));
    return dpi;
  }
  Status Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* params = nullptr) {
    return SetStatus(DllExports::GdipSaveImageToFile(nativeImage, filename, encoder, params));
  }
  Status Save(IStream* stream, const CLSID* encoder, const EncoderParameters* params = nullptr) {
    return SetStatus(DllExports::GdipSaveImageToStream(nativeImage, stream, encoder, params));
  }

 protected:
  Image() = default;
  Image(GpImage* native, Status status) : nativeImage(native) { lastResult = status; }
  void SetNativeImage(GpImage* native) { nativeImage = native; }
  GpImage* nativeImage = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class Bitmap : public Image {
 public:
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) {
    GpBitmap* bitmap = nullptr;
    lastResult = DllExports::GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &bitmap);
    SetNativeImage(reinterpret_cast<GpImage*>(bitmap));
  }
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
    GpBitmap* bitmap = nullptr;
    lastResult = DllExports::GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &bitmap);
    SetNativeImage(reinterpret_cast<GpImage*>(bitmap));
  }
  Bitmap(INT width, INT height, Graphics* target);
  explicit Bitmap(const WCHAR* filename, BOOL use_embedded_color_management = FALSE) {
    (void)use_embedded_color_management;
    GpBitmap* bitmap = nullptr;
    lastResult = DllExports::GdipCreateBitmapFromFile(filename, &bitmap);
    SetNativeImage(reinterpret_cast<GpImage*>(bitmap));
  }
  explicit Bitmap(IStream* stream, BOOL use_embedded_color_management = FALSE) {
    (void)use_embedded_color_management;
    GpBitmap* bitmap = nullptr;
    lastResult = DllExports::GdipCreateBitmapFromStream(stream, &bitmap);
    SetNativeImage(reinterpret_cast<GpImage*>(bitmap));
  }
  static Bitmap* FromFile(const WCHAR* filename, BOOL use_embedded_color_management = FALSE) {
    return new Bitmap(filename, use_embedded_color_management);
  }
  static Bitmap* FromStream(IStream* stream, BOOL use_embedded_color_management = FALSE) {
    return new Bitmap(stream, use_embedded_color_management);
  }

  Bitmap* Clone(const Rect& rect, PixelFormat format) {
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
  }
  Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) {
    GpBitmap* clone = nullptr;
    SetStatus(DllExports::GdipCloneBitmapAreaI(x, y, width, height, format, native(), &clone));
    return new Bitmap(clone, lastResult);
  }
  Bitmap* Clone(const RectF& rect, PixelFormat format) {
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
  }
  Bitmap* Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format) {
    GpBitmap* clone = nullptr;
    SetStatus(DllExports::GdipCloneBitmapArea(x, y, width, height, format, native(), &clone));
    return new Bitmap(clone, lastResult);
  }
  Image* Clone() override {
    GpImage* clone = nullptr;
    SetStatus(DllExports::GdipCloneImage(nativeImage, &clone));
    return new Bitmap(reinterpret_cast<GpBitmap*>(clone), lastResult);
  }
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* locked) {
    return SetStatus(DllExports::GdipBitmapLockBits(native(), rect, flags, format, locked));
  }
  Status UnlockBits(BitmapData* locked) { return SetStatus(DllExports::GdipBitmapUnlockBits(native(), locked)); }
  Status GetPixel(INT x, INT y, Color* color) {
    ARGB argb = 0;
    const Status status = SetStatus(DllExports::GdipBitmapGetPixel(native(), x, y, &argb));
    if (status == Ok && color != nullptr) color->SetValue(argb);
    return status;
  }
  Status SetPixel(INT x, INT y, const Color& color) {
    return SetStatus(DllExports::GdipBitmapSetPixel(native(), x, y, color.GetValue()));
  }
  Status SetResolution(REAL xdpi, REAL ydpi) {
    return SetStatus(DllExports::GdipBitmapSetResolution(native(), xdpi, ydpi));
  }

 protected:
  Bitmap(GpBitmap* native, Status status) : Image(reinterpret_cast<GpImage*>(native), status) {}
  GpBitmap* native() const { return reinterpret_cast<GpBitmap*>(nativeImage); }
};

class Brush {
 public:
  friend class Graphics;
  friend class Pen;

  virtual ~Brush() { DllExports::GdipDeleteBrush(nativeBrush); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;

  virtual Brush* Clone() const {
    GpBrush* clone = nullptr;
    SetStatus(DllExports::GdipCloneBrush(nativeBrush, &clone));
    Brush* brush = new Brush(clone, lastResult);
    return brush;
  }
  BrushType GetType() const {
    BrushType type = BrushTypeSolidColor;
    SetStatus(DllExports::GdipGetBrushType(nativeBrush, &type));
    return type;
  }

 protected:
  Brush() = default;
  Brush(GpBrush* native, Status status) : nativeBrush(native) { lastResult = status; }
  void SetNativeBrush(GpBrush* native) { nativeBrush = native; }
  GpBrush* nativeBrush = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) {
    GpSolidFill* brush = nullptr;
    lastResult = DllExports::GdipCreateSolidFill(color.GetValue(), &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  Status GetColor(Color* color) const {
    ARGB argb = 0;
    const Status status = SetStatus(DllExports::GdipGetSolidFillColor(native(), &argb));
    if (status == Ok && color != nullptr) color->SetValue(argb);
    return status;
  }
  Status SetColor(const Color& color) {
    return SetStatus(DllExports::GdipSetSolidFillColor(native(), color.GetValue()));
  }

 protected:
  GpSolidFill* native() const { return reinterpret_cast<GpSolidFill*>(nativeBrush); }
};

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2) {
    GpLineGradient* brush = nullptr;
    lastResult = DllExports::GdipCreateLineBrush(&point1, &point2, color1.GetValue(), color2.GetValue(),
                                                 WrapModeTile, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2) {
    GpLineGradient* brush = nullptr;
    lastResult = DllExports::GdipCreateLineBrushI(&point1, &point2, color1.GetValue(), color2.GetValue(),
                                                  WrapModeTile, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode) {
    GpLineGradient* brush = nullptr;
    lastResult = DllExports::GdipCreateLineBrushFromRect(&rect, color1.GetValue(), color2.GetValue(), mode,
                                                         WrapModeTile, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode) {
    GpLineGradient* brush = nullptr;
    lastResult = DllExports::GdipCreateLineBrushFromRectI(&rect, color1.GetValue(), color2.GetValue(), mode,
                                                          WrapModeTile, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                      BOOL is_angle_scalable = FALSE) {
    GpLineGradient* brush = nullptr;
    lastResult = DllExports::GdipCreateLineBrushFromRectWithAngle(
        &rect, color1.GetValue(), color2.GetValue(), angle, is_angle_scalable, WrapModeTile, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                      BOOL is_angle_scalable = FALSE) {
    GpLineGradient* brush = nullptr;
    lastResult = DllExports::GdipCreateLineBrushFromRectWithAngleI(
        &rect, color1.GetValue(), color2.GetValue(), angle, is_angle_scalable, WrapModeTile, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  Status SetLinearColors(const Color& color1, const Color& color2) {
    return SetStatus(DllExports::GdipSetLineColors(native(), color1.GetValue(), color2.GetValue()));
  }
  Status GetLinearColors(Color* colors) const {
    if (colors == nullptr) return SetStatus(InvalidParameter);
    ARGB argb[2] = {};
    const Status status = SetStatus(DllExports::GdipGetLineColors(native(), argb));
    if (status == Ok) {
      colors[0].SetValue(argb[0]);
      colors[1].SetValue(argb[1]);
    }
    return status;
  }
  Status GetRectangle(RectF* rect) const { return SetStatus(DllExports::GdipGetLineRect(native(), rect)); }
  Status SetBlend(const REAL* factors, const REAL* positions, INT count) {
    return SetStatus(DllExports::GdipSetLineBlend(native(), factors, positions, count));
  }
  INT GetBlendCount() const {
    INT count = 0;
    SetStatus(DllExports::GdipGetLineBlendCount(native(), &count));
    return count;
  }
  Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count) {
    if (colors == nullptr || count <= 0) return SetStatus(InvalidParameter);
    ARGB* argb = new ARGB[count];
    for (INT i = 0; i < count; ++i) argb[i] = colors[i].GetValue();
    const Status status = SetStatus(DllExports::GdipSetLinePresetBlend(native(), argb, positions, count));
    delete[] argb;
    return status;
  }
  INT GetInterpolationColorCount() const {
    INT count = 0;
    SetStatus(DllExports::GdipGetLinePresetBlendCount(native(), &count));
    return count;
  }
  Status GetInterpolationColors(Color* colors, REAL* positions, INT count) const {
    if (colors == nullptr || count <= 0) return SetStatus(InvalidParameter);
    ARGB* argb = new ARGB[count];
    const Status status = SetStatus(DllExports::GdipGetLinePresetBlend(native(), argb, positions, count));
    if (status == Ok) {
      for (INT i = 0; i < count; ++i) colors[i].SetValue(argb[i]);
    }
    delete[] argb;
    return status;
  }
  Status SetWrapMode(WrapMode mode) { return SetStatus(DllExports::GdipSetLineWrapMode(native(), mode)); }
  WrapMode GetWrapMode() const {
    WrapMode mode = WrapModeTile;
    SetStatus(DllExports::GdipGetLineWrapMode(native(), &mode));
    return mode;
  }
  Status SetGammaCorrection(BOOL use_gamma) {
    return SetStatus(DllExports::GdipSetLineGammaCorrection(native(), use_gamma));
  }
  Status SetTransform(const Matrix* matrix) {
    return SetStatus(DllExports::GdipSetLineTransform(native(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status GetTransform(Matrix* matrix) const {
    return SetStatus(DllExports::GdipGetLineTransform(native(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status ResetTransform() { return SetStatus(DllExports::GdipResetLineTransform(native())); }
  Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(
        DllExports::GdipMultiplyLineTransform(native(), matrix ? matrix->nativeMatrix : nullptr, order));
  }
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipTranslateLineTransform(native(), dx, dy, order));
  }
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipScaleLineTransform(native(), sx, sy, order));
  }
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipRotateLineTransform(native(), angle, order));
  }

 protected:
  GpLineGradient* native() const { return reinterpret_cast<GpLineGradient*>(nativeBrush); }
};

class PathGradientBrush : public Brush {
 public:
  PathGradientBrush(const PointF* points, INT count, WrapMode mode = WrapModeClamp) {
    GpPathGradient* brush = nullptr;
    lastResult = DllExports::GdipCreatePathGradient(points, count, mode, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  PathGradientBrush(const Point* points, INT count, WrapMode mode = WrapModeClamp) {
    GpPathGradient* brush = nullptr;
    lastResult = DllExports::GdipCreatePathGradientI(points, count, mode, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  explicit PathGradientBrush(const GraphicsPath* path);

  Status GetCenterColor(Color* color) const {
    ARGB argb = 0;
    const Status status = SetStatus(DllExports::GdipGetPathGradientCenterColor(native(), &argb));
    if (status == Ok && color != nullptr) color->SetValue(argb);
    return status;
  }
  Status SetCenterColor(const Color& color) {
    return SetStatus(DllExports::GdipSetPathGradientCenterColor(native(), color.GetValue()));
  }
  Status GetCenterPoint(PointF* point) const {
    return SetStatus(DllExports::GdipGetPathGradientCenterPoint(native(), point));
  }
  Status SetCenterPoint(const PointF& point) {
    return SetStatus(DllExports::GdipSetPathGradientCenterPoint(native(), &point));
  }
  INT GetPointCount() const {
    INT count = 0;
    SetStatus(DllExports::GdipGetPathGradientPointCount(native(), &count));
    return count;
  }
  INT GetSurroundColorCount() const {
    INT count = 0;
    SetStatus(DllExports::GdipGetPathGradientSurroundColorCount(native(), &count));
    return count;
  }
  Status SetSurroundColors(const Color* colors, INT* count) {
    if (colors == nullptr || count == nullptr || *count <= 0) return SetStatus(InvalidParameter);
    ARGB* argb = new ARGB[*count];
    for (INT i = 0; i < *count; ++i) argb[i] = colors[i].GetValue();
    const Status status =
        SetStatus(DllExports::GdipSetPathGradientSurroundColorsWithCount(native(), argb, count));
    delete[] argb;
    return status;
  }
  Status GetSurroundColors(Color* colors, INT* count) const {
    if (colors == nullptr || count == nullptr || *count <= 0) return SetStatus(InvalidParameter);
    ARGB* argb = new ARGB[*count];
    const Status status =
        SetStatus(DllExports::GdipGetPathGradientSurroundColorsWithCount(native(), argb, count));
    if (status == Ok) {
      for (INT i = 0; i < *count; ++i) colors[i].SetValue(argb[i]);
    }
    delete[] argb;
    return status;
  }
  Status SetWrapMode(WrapMode mode) { return SetStatus(DllExports::GdipSetPathGradientWrapMode(native(), mode)); }
  WrapMode GetWrapMode() const {
    WrapMode mode = WrapModeClamp;
    SetStatus(DllExports::GdipGetPathGradientWrapMode(native(), &mode));
    return mode;
  }
  Status SetBlend(const REAL* factors, const REAL* positions, INT count) {
    return SetStatus(DllExports::GdipSetPathGradientBlend(native(), factors, positions, count));
  }
  Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count) {
    if (colors == nullptr || count <= 0) return SetStatus(InvalidParameter);
    ARGB* argb = new ARGB[count];
    for (INT i = 0; i < count; ++i) argb[i] = colors[i].GetValue();
    const Status status =
        SetStatus(DllExports::GdipSetPathGradientPresetBlend(native(), argb, positions, count));
    delete[] argb;
    return status;
  }
  Status SetFocusScales(REAL x_scale, REAL y_scale) {
    return SetStatus(DllExports::GdipSetPathGradientFocusScales(native(), x_scale, y_scale));
  }
  Status SetTransform(const Matrix* matrix) {
    return SetStatus(
        DllExports::GdipSetPathGradientTransform(native(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status GetTransform(Matrix* matrix) const {
    return SetStatus(
        DllExports::GdipGetPathGradientTransform(native(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status ResetTransform() { return SetStatus(DllExports::GdipResetPathGradientTransform(native())); }
  Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(
        DllExports::GdipMultiplyPathGradientTransform(native(), matrix ? matrix->nativeMatrix : nullptr, order));
  }
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipTranslatePathGradientTransform(native(), dx, dy, order));
  }
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipScalePathGradientTransform(native(), sx, sy, order));
  }
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipRotatePathGradientTransform(native(), angle, order));
  }

 protected:
  GpPathGradient* native() const { return reinterpret_cast<GpPathGradient*>(nativeBrush); }
};

class TextureBrush : public Brush {
 public:
  explicit TextureBrush(Image* image, WrapMode mode = WrapModeTile) {
    GpTexture* brush = nullptr;
    lastResult = DllExports::GdipCreateTexture(image ? image->nativeImage : nullptr, mode, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  TextureBrush(Image* image, WrapMode mode, const RectF& rect) {
    GpTexture* brush = nullptr;
    lastResult = DllExports::GdipCreateTexture2(image ? image->nativeImage : nullptr, mode, rect.X, rect.Y,
                                                rect.Width, rect.Height, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  TextureBrush(Image* image, WrapMode mode, const Rect& rect) {
    GpTexture* brush = nullptr;
    lastResult = DllExports::GdipCreateTexture2I(image ? image->nativeImage : nullptr, mode, rect.X, rect.Y,
                                                 rect.Width, rect.Height, &brush);
    SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
  }
  Status SetTransform(const Matrix* matrix) {
    return SetStatus(DllExports::GdipSetTextureTransform(native(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status GetTransform(Matrix* matrix) const {
    return SetStatus(DllExports::GdipGetTextureTransform(native(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status ResetTransform() { return SetStatus(DllExports::GdipResetTextureTransform(native())); }
  Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(
        DllExports::GdipMultiplyTextureTransform(native(), matrix ? matrix->nativeMatrix : nullptr, order));
  }
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipTranslateTextureTransform(native(), dx, dy, order));
  }
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipScaleTextureTransform(native(), sx, sy, order));
  }
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipRotateTextureTransform(native(), angle, order));
  }
  Status SetWrapMode(WrapMode mode) { return SetStatus(DllExports::GdipSetTextureWrapMode(native(), mode)); }
  WrapMode GetWrapMode() const {
    WrapMode mode = WrapModeTile;
    SetStatus(DllExports::GdipGetTextureWrapMode(native(), &mode));
    return mode;
  }

 protected:
  GpTexture* native() const { return reinterpret_cast<GpTexture*>(nativeBrush); }
};

class Pen {
 public:
  friend class Graphics;
  friend class GraphicsPath;

  Pen(const Color& color, REAL width = 1.0f) {
    lastResult = DllExports::GdipCreatePen1(color.GetValue(), width, UnitWorld, &nativePen);
  }
  Pen(const Brush* brush, REAL width = 1.0f) {
    lastResult = DllExports::GdipCreatePen2(brush ? brush->nativeBrush : nullptr, width, UnitWorld, &nativePen);
  }
  ~Pen() { DllExports::GdipDeletePen(nativePen); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  Pen* Clone() const {
    GpPen* clone = nullptr;
    SetStatus(DllExports::GdipClonePen(nativePen, &clone));
    return new Pen(clone, lastResult);
  }
  Status SetWidth(REAL width) { return SetStatus(DllExports::GdipSetPenWidth(nativePen, width)); }
  REAL GetWidth() const {
    REAL width = 0;
    SetStatus(DllExports::GdipGetPenWidth(nativePen, &width));
    return width;
  }
  Status SetColor(const Color& color) { return SetStatus(DllExports::GdipSetPenColor(nativePen, color.GetValue())); }
  Status GetColor(Color* color) const {
    ARGB argb = 0;
    const Status status = SetStatus(DllExports::GdipGetPenColor(nativePen, &argb));
    if (status == Ok && color != nullptr) color->SetValue(argb);
    return status;
  }
  Status SetBrush(const Brush* brush) {
    return SetStatus(DllExports::GdipSetPenBrushFill(nativePen, brush ? brush->nativeBrush : nullptr));
  }
  Status SetLineCap(LineCap start_cap, LineCap end_cap, DashCap dash_cap) {
    return SetStatus(DllExports::GdipSetPenLineCap197819(nativePen, start_cap, end_cap, dash_cap));
  }
  Status SetStartCap(LineCap cap) { return SetStatus(DllExports::GdipSetPenStartCap(nativePen, cap)); }
  Status SetEndCap(LineCap cap) { return SetStatus(DllExports::GdipSetPenEndCap(nativePen, cap)); }
  LineCap GetStartCap() const {
    LineCap cap = LineCapFlat;
    SetStatus(DllExports::GdipGetPenStartCap(nativePen, &cap));
    return cap;
  }
  LineCap GetEndCap() const {
    LineCap cap = LineCapFlat;
    SetStatus(DllExports::GdipGetPenEndCap(nativePen, &cap));
    return cap;
  }
  Status SetLineJoin(LineJoin join) { return SetStatus(DllExports::GdipSetPenLineJoin(nativePen, join)); }
  LineJoin GetLineJoin() const {
    LineJoin join = LineJoinMiter;
    SetStatus(DllExports::GdipGetPenLineJoin(nativePen, &join));
    return join;
  }
  Status SetMiterLimit(REAL limit) { return SetStatus(DllExports::GdipSetPenMiterLimit(nativePen, limit)); }
  REAL GetMiterLimit() const {
    REAL limit = 0;
    SetStatus(DllExports::GdipGetPenMiterLimit(nativePen, &limit));
    return limit;
  }
  Status SetDashStyle(DashStyle style) { return SetStatus(DllExports::GdipSetPenDashStyle(nativePen, style)); }
  DashStyle GetDashStyle() const {
    DashStyle style = DashStyleSolid;
    SetStatus(DllExports::GdipGetPenDashStyle(nativePen, &style));
    return style;
  }
  Status SetDashPattern(const REAL* dashes, INT count) {
    return SetStatus(DllExports::GdipSetPenDashArray(nativePen, dashes, count));
  }
  Status SetDashOffset(REAL offset) { return SetStatus(DllExports::GdipSetPenDashOffset(nativePen, offset)); }
  Status SetAlignment(PenAlignment alignment) {
    return SetStatus(DllExports::GdipSetPenMode(nativePen, alignment));
  }
  PenAlignment GetAlignment() const {
    PenAlignment alignment = PenAlignmentCenter;
    SetStatus(DllExports::GdipGetPenMode(nativePen, &alignment));
    return alignment;
  }

 protected:
  Pen(GpPen* native, Status status) : nativePen(native) { lastResult = status; }
  GpPen* nativePen = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class GraphicsPath {
 public:
  friend class Graphics;
  friend class Region;
  friend class PathGradientBrush;

  explicit GraphicsPath(FillMode fill_mode = FillModeAlternate) {
    lastResult = DllExports::GdipCreatePath(fill_mode, &nativePath);
  }
  GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fill_mode = FillModeAlternate) {
    lastResult = DllExports::GdipCreatePath2(points, types, count, fill_mode, &nativePath);
  }
  GraphicsPath(const Point* points, const BYTE* types, INT count, FillMode fill_mode = FillModeAlternate) {
    lastResult = DllExports::GdipCreatePath2I(points, types, count, fill_mode, &nativePath);
  }
  ~GraphicsPath() { DllExports::GdipDeletePath(nativePath); }
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;

  GraphicsPath* Clone() const {
    GpPath* clone = nullptr;
    SetStatus(DllExports::GdipClonePath(nativePath, &clone));
    return new GraphicsPath(clone, lastResult);
  }
  Status Reset() { return SetStatus(DllExports::GdipResetPath(nativePath)); }
  FillMode GetFillMode() const {
    FillMode mode = FillModeAlternate;
    SetStatus(DllExports::GdipGetPathFillMode(nativePath, &mode));
    return mode;
  }
  Status SetFillMode(FillMode mode) { return SetStatus(DllExports::GdipSetPathFillMode(nativePath, mode)); }
  INT GetPointCount() const {
    INT count = 0;
    SetStatus(DllExports::GdipGetPointCount(nativePath, &count));
    return count;
  }
  Status GetPathTypes(BYTE* types, INT count) const {
    return SetStatus(DllExports::GdipGetPathTypes(nativePath, types, count));
  }
  Status GetPathPoints(PointF* points, INT count) const {
    return SetStatus(DllExports::GdipGetPathPoints(nativePath, points, count));
  }
  Status GetPathPoints(Point* points, INT count) const {
    return SetStatus(DllExports::GdipGetPathPointsI(nativePath, points, count));
  }
  Status GetLastPoint(PointF* point) const {
    return SetStatus(DllExports::GdipGetPathLastPoint(nativePath, point));
  }
  Status StartFigure() { return SetStatus(DllExports::GdipStartPathFigure(nativePath)); }
  Status CloseFigure() { return SetStatus(DllExports::GdipClosePathFigure(nativePath)); }
  Status CloseAllFigures() { return SetStatus(DllExports::GdipClosePathFigures(nativePath)); }
  Status AddLine(const PointF& p1, const PointF& p2) { return AddLine(p1.X, p1.Y, p2.X, p2.Y); }
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    return SetStatus(DllExports::GdipAddPathLine(nativePath, x1, y1, x2, y2));
  }
  Status AddLine(const Point& p1, const Point& p2) { return AddLine(p1.X, p1.Y, p2.X, p2.Y); }
  Status AddLine(INT x1, INT y1, INT x2, INT y2) {
    return SetStatus(DllExports::GdipAddPathLineI(nativePath, x1, y1, x2, y2));
  }
  Status AddLines(const PointF* points, INT count) {
    return SetStatus(DllExports::GdipAddPathLine2(nativePath, points, count));
  }
  Status AddLines(const Point* points, INT count) {
    return SetStatus(DllExports::GdipAddPathLine2I(nativePath, points, count));
  }
  Status AddArc(const RectF& rect, REAL start_angle, REAL sweep_angle) {
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(DllExports::GdipAddPathArc(nativePath, x, y, width, height, start_angle, sweep_angle));
  }
  Status AddArc(const Rect& rect, REAL start_angle, REAL sweep_angle) {
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status AddArc(INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(DllExports::GdipAddPathArcI(nativePath, x, y, width, height, start_angle, sweep_angle));
  }
  Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
    return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
  }
  Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
    return SetStatus(DllExports::GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
  }
  Status AddBezier(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
    return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
  }
  Status AddBezier(INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
    return SetStatus(DllExports::GdipAddPathBezierI(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
  }
  Status AddBeziers(const PointF* points, INT count) {
    return SetStatus(DllExports::GdipAddPathBeziers(nativePath, points, count));
  }
  Status AddBeziers(const Point* points, INT count) {
    return SetStatus(DllExports::GdipAddPathBeziersI(nativePath, points, count));
  }
  Status AddRectangle(const RectF& rect) {
    return SetStatus(DllExports::GdipAddPathRectangle(nativePath, rect.X, rect.Y, rect.Width, rect.Height));
  }
  Status AddRectangle(const Rect& rect) {
    return SetStatus(DllExports::GdipAddPathRectangleI(nativePath, rect.X, rect.Y, rect.Width, rect.Height));
  }
  Status AddRectangles(const RectF* rects, INT count) {
    return SetStatus(DllExports::GdipAddPathRectangles(nativePath, rects, count));
  }
  Status AddRectangles(const Rect* rects, INT count) {
    return SetStatus(DllExports::GdipAddPathRectanglesI(nativePath, rects, count));
  }
  Status AddEllipse(const RectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
  Status AddEllipse(REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(DllExports::GdipAddPathEllipse(nativePath, x, y, width, height));
  }
  Status AddEllipse(const Rect& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
  Status AddEllipse(INT x, INT y, INT width, INT height) {
    return SetStatus(DllExports::GdipAddPathEllipseI(nativePath, x, y, width, height));
  }
  Status AddPie(const RectF& rect, REAL start_angle, REAL sweep_angle) {
    return AddPie(rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(DllExports::GdipAddPathPie(nativePath, x, y, width, height, start_angle, sweep_angle));
  }
  Status AddPie(const Rect& rect, REAL start_angle, REAL sweep_angle) {
    return AddPie(rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status AddPie(INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(DllExports::GdipAddPathPieI(nativePath, x, y, width, height, start_angle, sweep_angle));
  }
  Status AddPolygon(const PointF* points, INT count) {
    return SetStatus(DllExports::GdipAddPathPolygon(nativePath, points, count));
  }
  Status AddPolygon(const Point* points, INT count) {
    return SetStatus(DllExports::GdipAddPathPolygonI(nativePath, points, count));
  }
  Status AddPath(const GraphicsPath* added, BOOL connect) {
    return SetStatus(DllExports::GdipAddPathPath(nativePath, added ? added->nativePath : nullptr, connect));
  }
  Status Transform(const Matrix* matrix) {
    if (matrix == nullptr) return Ok;
    return SetStatus(DllExports::GdipTransformPath(nativePath, matrix->nativeMatrix));
  }
  Status Flatten(const Matrix* matrix = nullptr, REAL flatness = 0.25f) {
    return SetStatus(DllExports::GdipFlattenPath(nativePath, matrix ? matrix->nativeMatrix : nullptr, flatness));
  }
  Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const {
    return SetStatus(DllExports::GdipGetPathWorldBounds(nativePath, bounds, matrix ? matrix->nativeMatrix : nullptr,
                                                        pen ? pen->nativePen : nullptr));
  }
  Status GetBounds(Rect* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const {
    return SetStatus(DllExports::GdipGetPathWorldBoundsI(
        nativePath, bounds, matrix ? matrix->nativeMatrix : nullptr, pen ? pen->nativePen : nullptr));
  }
  BOOL IsVisible(const PointF& point, const Graphics* graphics = nullptr) const {
    return IsVisible(point.X, point.Y, graphics);
  }
  BOOL IsVisible(REAL x, REAL y, const Graphics* graphics = nullptr) const;

 protected:
  GraphicsPath(GpPath* native, Status status) : nativePath(native) { lastResult = status; }
  GpPath* nativePath = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

// ---- fonts ----

class FontFamily {
 public:
  friend class Font;
  friend class FontCollection;
  friend class Graphics;

  FontFamily() = default;
  FontFamily(const WCHAR* name, const FontCollection* collection = nullptr);
  ~FontFamily() { DllExports::GdipDeleteFontFamily(nativeFamily); }
  FontFamily(const FontFamily&) = delete;
  FontFamily& operator=(const FontFamily&) = delete;

  static const FontFamily* GenericSansSerif();
  static FontFamily* Wrap(GpFontFamily* native, Status status) { return new FontFamily(native, status); }
  static const FontFamily* GenericSerif();
  static const FontFamily* GenericMonospace();

  FontFamily* Clone() const {
    GpFontFamily* clone = nullptr;
    SetStatus(DllExports::GdipCloneFontFamily(nativeFamily, &clone));
    return new FontFamily(clone, lastResult);
  }
  BOOL IsAvailable() const { return nativeFamily != nullptr; }
  Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const {
    return SetStatus(DllExports::GdipGetFamilyName(nativeFamily, name, language));
  }
  BOOL IsStyleAvailable(INT style) const {
    BOOL available = FALSE;
    SetStatus(DllExports::GdipIsStyleAvailable(nativeFamily, style, &available));
    return available;
  }
  UINT16 GetEmHeight(INT style) const {
    UINT16 value = 0;
    SetStatus(DllExports::GdipGetEmHeight(nativeFamily, style, &value));
    return value;
  }
  UINT16 GetCellAscent(INT style) const {
    UINT16 value = 0;
    SetStatus(DllExports::GdipGetCellAscent(nativeFamily, style, &value));
    return value;
  }
  UINT16 GetCellDescent(INT style) const {
    UINT16 value = 0;
    SetStatus(DllExports::GdipGetCellDescent(nativeFamily, style, &value));
    return value;
  }
  UINT16 GetLineSpacing(INT style) const {
    UINT16 value = 0;
    SetStatus(DllExports::GdipGetLineSpacing(nativeFamily, style, &value));
    return value;
  }

 protected:
  FontFamily(GpFontFamily* native, Status status) : nativeFamily(native) { lastResult = status; }
  GpFontFamily* nativeFamily = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class FontCollection {
 public:
  friend class FontFamily;
  friend class Font;

  FontCollection() = default;
  virtual ~FontCollection() = default;
  FontCollection(const FontCollection&) = delete;
  FontCollection& operator=(const FontCollection&) = delete;

  INT GetFamilyCount() const {
    INT count = 0;
    SetStatus(DllExports::GdipGetFontCollectionFamilyCount(nativeFontCollection, &count));
    return count;
  }
  // Fills families[0 .. found) with clones of the collection's families.
  Status GetFamilies(INT count, FontFamily* families, INT* found) const {
    if (count <= 0 || families == nullptr || found == nullptr) return SetStatus(InvalidParameter);
    GpFontFamily** natives = new GpFontFamily*[count];
    Status status =
        SetStatus(DllExports::GdipGetFontCollectionFamilyList(nativeFontCollection, count, natives, found));
    if (status == Ok) {
      for (INT i = 0; i < *found; ++i) {
        DllExports::GdipDeleteFontFamily(families[i].nativeFamily);
        families[i].nativeFamily = nullptr;
        families[i].lastResult = DllExports::GdipCloneFontFamily(natives[i], &families[i].nativeFamily);
      }
    }
    delete[] natives;
    return status;
  }

 protected:
  GpFontCollection* nativeFontCollection = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class InstalledFontCollection : public FontCollection {
 public:
  InstalledFontCollection() { lastResult = DllExports::GdipNewInstalledFontCollection(&nativeFontCollection); }
};

class PrivateFontCollection : public FontCollection {
 public:
  PrivateFontCollection() { lastResult = DllExports::GdipNewPrivateFontCollection(&nativeFontCollection); }
  ~PrivateFontCollection() override { DllExports::GdipDeletePrivateFontCollection(&nativeFontCollection); }
  Status AddMemoryFont(const void* memory, INT length) {
    return SetStatus(DllExports::GdipPrivateAddMemoryFont(nativeFontCollection, memory, length));
  }
  Status AddFontFile(const WCHAR* filename) {
    return SetStatus(DllExports::GdipPrivateAddFontFile(nativeFontCollection, filename));
  }
};

inline FontFamily::FontFamily(const WCHAR* name, const FontCollection* collection) {
  lastResult = DllExports::GdipCreateFontFamilyFromName(
      name, collection ? collection->nativeFontCollection : nullptr, &nativeFamily);
}

class Font {
 public:
  friend class Graphics;

  Font(const FontFamily* family, REAL em_size, INT style = FontStyleRegular, Unit unit = UnitPoint) {
    lastResult =
        DllExports::GdipCreateFont(family ? family->nativeFamily : nullptr, em_size, style, unit, &nativeFont);
  }
  // As GDI+ does: an unknown family name falls back to the generic sans-serif family.
  Font(const WCHAR* family_name, REAL em_size, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const FontCollection* collection = nullptr) {
    FontFamily family(family_name, collection);
    const FontFamily* chosen = &family;
    lastResult = family.GetLastStatus();
    if (lastResult != Ok) chosen = FontFamily::GenericSansSerif();
    lastResult = DllExports::GdipCreateFont(chosen ? chosen->nativeFamily : nullptr, em_size, style, unit,
                                            &nativeFont);
    if (lastResult != Ok && chosen != FontFamily::GenericSansSerif()) {
      chosen = FontFamily::GenericSansSerif();
      lastResult = DllExports::GdipCreateFont(chosen ? chosen->nativeFamily : nullptr, em_size, style, unit,
                                              &nativeFont);
    }
  }
  ~Font() { DllExports::GdipDeleteFont(nativeFont); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  Font* Clone() const {
    GpFont* clone = nullptr;
    SetStatus(DllExports::GdipCloneFont(nativeFont, &clone));
    return new Font(clone, lastResult);
  }
  BOOL IsAvailable() const { return nativeFont != nullptr; }
  Status GetFamily(FontFamily* family) const {
    if (family == nullptr) return SetStatus(InvalidParameter);
    GpFontFamily* native = nullptr;
    const Status status = SetStatus(DllExports::GdipGetFamily(nativeFont, &native));
    if (status == Ok) {
      DllExports::GdipDeleteFontFamily(family->nativeFamily);
      family->nativeFamily = native;
    }
    return status;
  }
  INT GetStyle() const {
    INT style = 0;
    SetStatus(DllExports::GdipGetFontStyle(nativeFont, &style));
    return style;
  }
  REAL GetSize() const {
    REAL size = 0;
    SetStatus(DllExports::GdipGetFontSize(nativeFont, &size));
    return size;
  }
  Unit GetUnit() const {
    Unit unit = UnitPoint;
    SetStatus(DllExports::GdipGetFontUnit(nativeFont, &unit));
    return unit;
  }
  REAL GetHeight(const Graphics* graphics) const;
  REAL GetHeight(REAL dpi) const {
    REAL height = 0;
    SetStatus(DllExports::GdipGetFontHeightGivenDPI(nativeFont, dpi, &height));
    return height;
  }

 protected:
  Font(GpFont* native, Status status) : nativeFont(native) { lastResult = status; }
  GpFont* nativeFont = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

class StringFormat {
 public:
  friend class Graphics;

  explicit StringFormat(INT flags = 0, LANGID language = 0) {
    lastResult = DllExports::GdipCreateStringFormat(flags, language, &nativeFormat);
  }
  StringFormat(const StringFormat* format) {
    lastResult = DllExports::GdipCloneStringFormat(format ? format->nativeFormat : nullptr, &nativeFormat);
  }
  ~StringFormat() { DllExports::GdipDeleteStringFormat(nativeFormat); }
  StringFormat(const StringFormat&) = delete;
  StringFormat& operator=(const StringFormat&) = delete;

  static const StringFormat* GenericDefault();
  static StringFormat* Wrap(GpStringFormat* native, Status status) { return new StringFormat(native, status); }
  static const StringFormat* GenericTypographic();

  StringFormat* Clone() const { return new StringFormat(this); }
  Status SetFormatFlags(INT flags) { return SetStatus(DllExports::GdipSetStringFormatFlags(nativeFormat, flags)); }
  INT GetFormatFlags() const {
    INT flags = 0;
    SetStatus(DllExports::GdipGetStringFormatFlags(nativeFormat, &flags));
    return flags;
  }
  Status SetAlignment(StringAlignment align) {
    return SetStatus(DllExports::GdipSetStringFormatAlign(nativeFormat, align));
  }
  StringAlignment GetAlignment() const {
    StringAlignment align = StringAlignmentNear;
    SetStatus(DllExports::GdipGetStringFormatAlign(nativeFormat, &align));
    return align;
  }
  Status SetLineAlignment(StringAlignment align) {
    return SetStatus(DllExports::GdipSetStringFormatLineAlign(nativeFormat, align));
  }
  StringAlignment GetLineAlignment() const {
    StringAlignment align = StringAlignmentNear;
    SetStatus(DllExports::GdipGetStringFormatLineAlign(nativeFormat, &align));
    return align;
  }
  Status SetTrimming(StringTrimming trimming) {
    return SetStatus(DllExports::GdipSetStringFormatTrimming(nativeFormat, trimming));
  }
  StringTrimming GetTrimming() const {
    StringTrimming trimming = StringTrimmingNone;
    SetStatus(DllExports::GdipGetStringFormatTrimming(nativeFormat, &trimming));
    return trimming;
  }
  Status SetHotkeyPrefix(HotkeyPrefix prefix) {
    return SetStatus(DllExports::GdipSetStringFormatHotkeyPrefix(nativeFormat, prefix));
  }

 protected:
  StringFormat(GpStringFormat* native, Status status) : nativeFormat(native) { lastResult = status; }
  GpStringFormat* nativeFormat = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

// ---- graphics ----

class Graphics {
 public:
  friend class Region;
  friend class Font;
  friend class Bitmap;
  friend class GraphicsPath;

  explicit Graphics(Image* image) {
    lastResult = DllExports::GdipGetImageGraphicsContext(image ? image->nativeImage : nullptr, &nativeGraphics);
  }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }
  ~Graphics() { DllExports::GdipDeleteGraphics(nativeGraphics); }
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  void Flush(INT intention = 0) { DllExports::GdipFlush(nativeGraphics, intention); }
  GraphicsState Save() const {
    GraphicsState state = 0;
    SetStatus(DllExports::GdipSaveGraphics(nativeGraphics, &state));
    return state;
  }
  Status Restore(GraphicsState state) { return SetStatus(DllExports::GdipRestoreGraphics(nativeGraphics, state)); }
  GraphicsContainer BeginContainer() {
    GraphicsContainer state = 0;
    SetStatus(DllExports::GdipBeginContainer2(nativeGraphics, &state));
    return state;
  }
  Status EndContainer(GraphicsContainer state) {
    return SetStatus(DllExports::GdipEndContainer(nativeGraphics, state));
  }

  Status SetCompositingMode(CompositingMode mode) {
    return SetStatus(DllExports::GdipSetCompositingMode(nativeGraphics, mode));
  }
  CompositingMode GetCompositingMode() const {
    CompositingMode mode = CompositingModeSourceOver;
    SetStatus(DllExports::GdipGetCompositingMode(nativeGraphics, &mode));
    return mode;
  }
  Status SetCompositingQuality(CompositingQuality quality) {
    return SetStatus(DllExports::GdipSetCompositingQuality(nativeGraphics, quality));
  }
  CompositingQuality GetCompositingQuality() const {
    CompositingQuality quality = CompositingQualityDefault;
    SetStatus(DllExports::GdipGetCompositingQuality(nativeGraphics, &quality));
    return quality;
  }
  Status SetSmoothingMode(SmoothingMode mode) {
    return SetStatus(DllExports::GdipSetSmoothingMode(nativeGraphics, mode));
  }
  SmoothingMode GetSmoothingMode() const {
    SmoothingMode mode = SmoothingModeDefault;
    SetStatus(DllExports::GdipGetSmoothingMode(nativeGraphics, &mode));
    return mode;
  }
  Status SetPixelOffsetMode(PixelOffsetMode mode) {
    return SetStatus(DllExports::GdipSetPixelOffsetMode(nativeGraphics, mode));
  }
  PixelOffsetMode GetPixelOffsetMode() const {
    PixelOffsetMode mode = PixelOffsetModeDefault;
    SetStatus(DllExports::GdipGetPixelOffsetMode(nativeGraphics, &mode));
    return mode;
  }
  Status SetInterpolationMode(InterpolationMode mode) {
    return SetStatus(DllExports::GdipSetInterpolationMode(nativeGraphics, mode));
  }
  InterpolationMode GetInterpolationMode() const {
    InterpolationMode mode = InterpolationModeDefault;
    SetStatus(DllExports::GdipGetInterpolationMode(nativeGraphics, &mode));
    return mode;
  }
  Status SetTextRenderingHint(TextRenderingHint hint) {
    return SetStatus(DllExports::GdipSetTextRenderingHint(nativeGraphics, hint));
  }
  TextRenderingHint GetTextRenderingHint() const {
    TextRenderingHint hint = TextRenderingHintSystemDefault;
    SetStatus(DllExports::GdipGetTextRenderingHint(nativeGraphics, &hint));
    return hint;
  }
  Status SetPageUnit(Unit unit) { return SetStatus(DllExports::GdipSetPageUnit(nativeGraphics, unit)); }
  Unit GetPageUnit() const {
    Unit unit = UnitDisplay;
    SetStatus(DllExports::GdipGetPageUnit(nativeGraphics, &unit));
    return unit;
  }
  Status SetPageScale(REAL scale) { return SetStatus(DllExports::GdipSetPageScale(nativeGraphics, scale)); }
  REAL GetPageScale() const {
    REAL scale = 1;
    SetStatus(DllExports::GdipGetPageScale(nativeGraphics, &scale));
    return scale;
  }
  REAL GetDpiX() const {
    REAL dpi = 0;
    SetStatus(DllExports::GdipGetDpiX(nativeGraphics, &dpi));
    return dpi;
  }
  REAL GetDpiY() const {
    REAL dpi = 0;
    SetStatus(DllExports::GdipGetDpiY(nativeGraphics, &dpi));
    return dpi;
  }

  Status SetTransform(const Matrix* matrix) {
    return SetStatus(DllExports::GdipSetWorldTransform(nativeGraphics, matrix ? matrix->nativeMatrix : nullptr));
  }
  Status GetTransform(Matrix* matrix) const {
    return SetStatus(DllExports::GdipGetWorldTransform(nativeGraphics, matrix ? matrix->nativeMatrix : nullptr));
  }
  Status ResetTransform() { return SetStatus(DllExports::GdipResetWorldTransform(nativeGraphics)); }
  Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(
        DllExports::GdipMultiplyWorldTransform(nativeGraphics, matrix ? matrix->nativeMatrix : nullptr, order));
  }
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipTranslateWorldTransform(nativeGraphics, dx, dy, order));
  }
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipScaleWorldTransform(nativeGraphics, sx, sy, order));
  }
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(DllExports::GdipRotateWorldTransform(nativeGraphics, angle, order));
  }

  Status SetClip(const Graphics* graphics, CombineMode mode = CombineModeReplace) {
    return SetStatus(
        DllExports::GdipSetClipGraphics(nativeGraphics, graphics ? graphics->nativeGraphics : nullptr, mode));
  }
  Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace) {
    return SetStatus(DllExports::GdipSetClipRect(nativeGraphics, rect.X, rect.Y, rect.Width, rect.Height, mode));
  }
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace) {
    return SetStatus(DllExports::GdipSetClipRectI(nativeGraphics, rect.X, rect.Y, rect.Width, rect.Height, mode));
  }
  Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace) {
    return SetStatus(DllExports::GdipSetClipPath(nativeGraphics, path ? path->nativePath : nullptr, mode));
  }
  Status SetClip(const Region* region, CombineMode mode = CombineModeReplace) {
    return SetStatus(DllExports::GdipSetClipRegion(nativeGraphics, region ? region->nativeRegion : nullptr, mode));
  }
  Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Rect& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
  Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
  Status ExcludeClip(const Rect& rect) { return SetClip(rect, CombineModeExclude); }
  Status ResetClip() { return SetStatus(DllExports::GdipResetClip(nativeGraphics)); }
  Status TranslateClip(REAL dx, REAL dy) { return SetStatus(DllExports::GdipTranslateClip(nativeGraphics, dx, dy)); }
  Status TranslateClip(INT dx, INT dy) { return SetStatus(DllExports::GdipTranslateClipI(nativeGraphics, dx, dy)); }
  Status GetClip(Region* region) const {
    return SetStatus(DllExports::GdipGetClip(nativeGraphics, region ? region->nativeRegion : nullptr));
  }
  Status GetClipBounds(RectF* rect) const { return SetStatus(DllExports::GdipGetClipBounds(nativeGraphics, rect)); }
  Status GetClipBounds(Rect* rect) const { return SetStatus(DllExports::GdipGetClipBoundsI(nativeGraphics, rect)); }
  BOOL IsClipEmpty() const {
    BOOL result = FALSE;
    SetStatus(DllExports::GdipIsClipEmpty(nativeGraphics, &result));
    return result;
  }

  Status Clear(const Color& color) { return SetStatus(DllExports::GdipGraphicsClear(nativeGraphics, color.GetValue())); }

  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return SetStatus(DllExports::GdipDrawLine(nativeGraphics, nativePen(pen), x1, y1, x2, y2));
  }
  Status DrawLine(const Pen* pen, const PointF& p1, const PointF& p2) { return DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y); }
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return SetStatus(DllExports::GdipDrawLineI(nativeGraphics, nativePen(pen), x1, y1, x2, y2));
  }
  Status DrawLine(const Pen* pen, const Point& p1, const Point& p2) { return DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y); }
  Status DrawLines(const Pen* pen, const PointF* points, INT count) {
    return SetStatus(DllExports::GdipDrawLines(nativeGraphics, nativePen(pen), points, count));
  }
  Status DrawLines(const Pen* pen, const Point* points, INT count) {
    return SetStatus(DllExports::GdipDrawLinesI(nativeGraphics, nativePen(pen), points, count));
  }
  Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(
        DllExports::GdipDrawArc(nativeGraphics, nativePen(pen), x, y, width, height, start_angle, sweep_angle));
  }
  Status DrawArc(const Pen* pen, const RectF& rect, REAL start_angle, REAL sweep_angle) {
    return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(
        DllExports::GdipDrawArcI(nativeGraphics, nativePen(pen), x, y, width, height, start_angle, sweep_angle));
  }
  Status DrawArc(const Pen* pen, const Rect& rect, REAL start_angle, REAL sweep_angle) {
    return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
    return SetStatus(DllExports::GdipDrawBezier(nativeGraphics, nativePen(pen), x1, y1, x2, y2, x3, y3, x4, y4));
  }
  Status DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
    return DrawBezier(pen, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
  }
  Status DrawBezier(const Pen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
    return SetStatus(DllExports::GdipDrawBezierI(nativeGraphics, nativePen(pen), x1, y1, x2, y2, x3, y3, x4, y4));
  }
  Status DrawBezier(const Pen* pen, const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
    return DrawBezier(pen, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
  }
  Status DrawBeziers(const Pen* pen, const PointF* points, INT count) {
    return SetStatus(DllExports::GdipDrawBeziers(nativeGraphics, nativePen(pen), points, count));
  }
  Status DrawBeziers(const Pen* pen, const Point* points, INT count) {
    return SetStatus(DllExports::GdipDrawBeziersI(nativeGraphics, nativePen(pen), points, count));
  }
  Status DrawRectangle(const Pen* pen, const RectF& rect) {
    return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(DllExports::GdipDrawRectangle(nativeGraphics, nativePen(pen), x, y, width, height));
  }
  Status DrawRectangle(const Pen* pen, const Rect& rect) {
    return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
    return SetStatus(DllExports::GdipDrawRectangleI(nativeGraphics, nativePen(pen), x, y, width, height));
  }
  Status DrawRectangles(const Pen* pen, const RectF* rects, INT count) {
    return SetStatus(DllExports::GdipDrawRectangles(nativeGraphics, nativePen(pen), rects, count));
  }
  Status DrawRectangles(const Pen* pen, const Rect* rects, INT count) {
    return SetStatus(DllExports::GdipDrawRectanglesI(nativeGraphics, nativePen(pen), rects, count));
  }
  Status DrawEllipse(const Pen* pen, const RectF& rect) {
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(DllExports::GdipDrawEllipse(nativeGraphics, nativePen(pen), x, y, width, height));
  }
  Status DrawEllipse(const Pen* pen, const Rect& rect) {
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
    return SetStatus(DllExports::GdipDrawEllipseI(nativeGraphics, nativePen(pen), x, y, width, height));
  }
  Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(
        DllExports::GdipDrawPie(nativeGraphics, nativePen(pen), x, y, width, height, start_angle, sweep_angle));
  }
  Status DrawPie(const Pen* pen, const RectF& rect, REAL start_angle, REAL sweep_angle) {
    return DrawPie(pen, rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(
        DllExports::GdipDrawPieI(nativeGraphics, nativePen(pen), x, y, width, height, start_angle, sweep_angle));
  }
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count) {
    return SetStatus(DllExports::GdipDrawPolygon(nativeGraphics, nativePen(pen), points, count));
  }
  Status DrawPolygon(const Pen* pen, const Point* points, INT count) {
    return SetStatus(DllExports::GdipDrawPolygonI(nativeGraphics, nativePen(pen), points, count));
  }
  Status DrawPath(const Pen* pen, const GraphicsPath* path) {
    return SetStatus(DllExports::GdipDrawPath(nativeGraphics, nativePen(pen), path ? path->nativePath : nullptr));
  }

  Status FillRectangle(const Brush* brush, const RectF& rect) {
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(DllExports::GdipFillRectangle(nativeGraphics, nativeBrush(brush), x, y, width, height));
  }
  Status FillRectangle(const Brush* brush, const Rect& rect) {
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return SetStatus(DllExports::GdipFillRectangleI(nativeGraphics, nativeBrush(brush), x, y, width, height));
  }
  Status FillRectangles(const Brush* brush, const RectF* rects, INT count) {
    return SetStatus(DllExports::GdipFillRectangles(nativeGraphics, nativeBrush(brush), rects, count));
  }
  Status FillRectangles(const Brush* brush, const Rect* rects, INT count) {
    return SetStatus(DllExports::GdipFillRectanglesI(nativeGraphics, nativeBrush(brush), rects, count));
  }
  Status FillEllipse(const Brush* brush, const RectF& rect) {
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(DllExports::GdipFillEllipse(nativeGraphics, nativeBrush(brush), x, y, width, height));
  }
  Status FillEllipse(const Brush* brush, const Rect& rect) {
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
    return SetStatus(DllExports::GdipFillEllipseI(nativeGraphics, nativeBrush(brush), x, y, width, height));
  }
  Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(DllExports::GdipFillPie(nativeGraphics, nativeBrush(brush), x, y, width, height, start_angle,
                                             sweep_angle));
  }
  Status FillPie(const Brush* brush, const RectF& rect, REAL start_angle, REAL sweep_angle) {
    return FillPie(brush, rect.X, rect.Y, rect.Width, rect.Height, start_angle, sweep_angle);
  }
  Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle) {
    return SetStatus(DllExports::GdipFillPieI(nativeGraphics, nativeBrush(brush), x, y, width, height, start_angle,
                                              sweep_angle));
  }
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate) {
    return SetStatus(DllExports::GdipFillPolygon(nativeGraphics, nativeBrush(brush), points, count, mode));
  }
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate) {
    return SetStatus(DllExports::GdipFillPolygonI(nativeGraphics, nativeBrush(brush), points, count, mode));
  }
  Status FillPath(const Brush* brush, const GraphicsPath* path) {
    return SetStatus(
        DllExports::GdipFillPath(nativeGraphics, nativeBrush(brush), path ? path->nativePath : nullptr));
  }
  Status FillRegion(const Brush* brush, const Region* region) {
    return SetStatus(
        DllExports::GdipFillRegion(nativeGraphics, nativeBrush(brush), region ? region->nativeRegion : nullptr));
  }

  Status DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
  Status DrawImage(Image* image, REAL x, REAL y) {
    return SetStatus(DllExports::GdipDrawImage(nativeGraphics, nativeImage(image), x, y));
  }
  Status DrawImage(Image* image, const RectF& rect) { return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(DllExports::GdipDrawImageRect(nativeGraphics, nativeImage(image), x, y, width, height));
  }
  Status DrawImage(Image* image, const Point& point) { return DrawImage(image, point.X, point.Y); }
  Status DrawImage(Image* image, INT x, INT y) {
    return SetStatus(DllExports::GdipDrawImageI(nativeGraphics, nativeImage(image), x, y));
  }
  Status DrawImage(Image* image, const Rect& rect) { return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return SetStatus(DllExports::GdipDrawImageRectI(nativeGraphics, nativeImage(image), x, y, width, height));
  }
  Status DrawImage(Image* image, REAL x, REAL y, REAL src_x, REAL src_y, REAL src_width, REAL src_height,
                   Unit src_unit) {
    return SetStatus(DllExports::GdipDrawImagePointRect(nativeGraphics, nativeImage(image), x, y, src_x, src_y,
                                                        src_width, src_height, src_unit));
  }
  Status DrawImage(Image* image, INT x, INT y, INT src_x, INT src_y, INT src_width, INT src_height, Unit src_unit) {
    return SetStatus(DllExports::GdipDrawImagePointRectI(nativeGraphics, nativeImage(image), x, y, src_x, src_y,
                                                         src_width, src_height, src_unit));
  }
  Status DrawImage(Image* image, const RectF& dest, REAL src_x, REAL src_y, REAL src_width, REAL src_height,
                   Unit src_unit, const ImageAttributes* attributes = nullptr, void* callback = nullptr,
                   void* callback_data = nullptr) {
    return SetStatus(DllExports::GdipDrawImageRectRect(
        nativeGraphics, nativeImage(image), dest.X, dest.Y, dest.Width, dest.Height, src_x, src_y, src_width,
        src_height, src_unit, reinterpret_cast<const GpImageAttributes*>(attributes), callback, callback_data));
  }
  Status DrawImage(Image* image, const Rect& dest, INT src_x, INT src_y, INT src_width, INT src_height,
                   Unit src_unit, const ImageAttributes* attributes = nullptr, void* callback = nullptr,
                   void* callback_data = nullptr) {
    return SetStatus(DllExports::GdipDrawImageRectRectI(
        nativeGraphics, nativeImage(image), dest.X, dest.Y, dest.Width, dest.Height, src_x, src_y, src_width,
        src_height, src_unit, reinterpret_cast<const GpImageAttributes*>(attributes), callback, callback_data));
  }

  Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layout_rect,
                    const StringFormat* format, const Brush* brush) {
    return SetStatus(DllExports::GdipDrawString(nativeGraphics, string, length, nativeFont(font), &layout_rect,
                                                nativeFormat(format), nativeBrush(brush)));
  }
  Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush) {
    const RectF rect(origin.X, origin.Y, 0.0f, 0.0f);
    return SetStatus(DllExports::GdipDrawString(nativeGraphics, string, length, nativeFont(font), &rect, nullptr,
                                                nativeBrush(brush)));
  }
  Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                    const StringFormat* format, const Brush* brush) {
    const RectF rect(origin.X, origin.Y, 0.0f, 0.0f);
    return SetStatus(DllExports::GdipDrawString(nativeGraphics, string, length, nativeFont(font), &rect,
                                                nativeFormat(format), nativeBrush(brush)));
  }
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layout_rect,
                       const StringFormat* format, RectF* bounding_box, INT* codepoints_fitted = nullptr,
                       INT* lines_filled = nullptr) const {
    return SetStatus(DllExports::GdipMeasureString(nativeGraphics, string, length, nativeFont(font), &layout_rect,
                                                   nativeFormat(format), bounding_box, codepoints_fitted,
                                                   lines_filled));
  }
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const SizeF& layout_size,
                       const StringFormat* format, SizeF* size, INT* codepoints_fitted = nullptr,
                       INT* lines_filled = nullptr) const {
    if (size == nullptr) return SetStatus(InvalidParameter);
    const RectF rect(0.0f, 0.0f, layout_size.Width, layout_size.Height);
    RectF box;
    const Status status = SetStatus(DllExports::GdipMeasureString(nativeGraphics, string, length, nativeFont(font),
                                                                  &rect, nativeFormat(format), &box,
                                                                  codepoints_fitted, lines_filled));
    if (status == Ok) {
      size->Width = box.Width;
      size->Height = box.Height;
    }
    return status;
  }
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                       const StringFormat* format, RectF* bounding_box) const {
    const RectF rect(origin.X, origin.Y, 0.0f, 0.0f);
    return SetStatus(DllExports::GdipMeasureString(nativeGraphics, string, length, nativeFont(font), &rect,
                                                   nativeFormat(format), bounding_box, nullptr, nullptr));
  }
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layout_rect,
                       RectF* bounding_box) const {
    return SetStatus(DllExports::GdipMeasureString(nativeGraphics, string, length, nativeFont(font), &layout_rect,
                                                   nullptr, bounding_box, nullptr, nullptr));
  }
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                       RectF* bounding_box) const {
    const RectF rect(origin.X, origin.Y, 0.0f, 0.0f);
    return SetStatus(DllExports::GdipMeasureString(nativeGraphics, string, length, nativeFont(font), &rect,
                                                   nullptr, bounding_box, nullptr, nullptr));
  }

 protected:
  static GpPen* nativePen(const Pen* pen) { return pen ? pen->nativePen : nullptr; }
  static GpBrush* nativeBrush(const Brush* brush) { return brush ? brush->nativeBrush : nullptr; }
  static GpImage* nativeImage(Image* image) { return image ? image->nativeImage : nullptr; }
  static const GpFont* nativeFont(const Font* font) { return font ? font->nativeFont : nullptr; }
  static const GpStringFormat* nativeFormat(const StringFormat* format) {
    return format ? format->nativeFormat : nullptr;
  }
  GpGraphics* nativeGraphics = nullptr;
  HX_GDIPLUS_STATUS_MEMBERS
};

// ---- definitions that need a later class ----

inline Region::Region(const GraphicsPath* path) {
  lastResult = DllExports::GdipCreateRegionPath(path ? path->nativePath : nullptr, &nativeRegion);
}
inline Status Region::Intersect(const GraphicsPath* path) {
  return SetStatus(
      DllExports::GdipCombineRegionPath(nativeRegion, path ? path->nativePath : nullptr, CombineModeIntersect));
}
inline Status Region::GetBounds(RectF* rect, const Graphics* graphics) const {
  return SetStatus(
      DllExports::GdipGetRegionBounds(nativeRegion, graphics ? graphics->nativeGraphics : nullptr, rect));
}
inline Status Region::GetBounds(Rect* rect, const Graphics* graphics) const {
  return SetStatus(
      DllExports::GdipGetRegionBoundsI(nativeRegion, graphics ? graphics->nativeGraphics : nullptr, rect));
}
inline BOOL Region::IsEmpty(const Graphics* graphics) const {
  BOOL result = FALSE;
  SetStatus(DllExports::GdipIsEmptyRegion(nativeRegion, graphics ? graphics->nativeGraphics : nullptr, &result));
  return result;
}
inline BOOL Region::IsInfinite(const Graphics* graphics) const {
  BOOL result = FALSE;
  SetStatus(
      DllExports::GdipIsInfiniteRegion(nativeRegion, graphics ? graphics->nativeGraphics : nullptr, &result));
  return result;
}
inline BOOL Region::IsVisible(const PointF& point, const Graphics* graphics) const {
  BOOL result = FALSE;
  SetStatus(DllExports::GdipIsVisibleRegionPoint(nativeRegion, point.X, point.Y,
                                                 graphics ? graphics->nativeGraphics : nullptr, &result));
  return result;
}
inline BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics* graphics) const {
  BOOL result = FALSE;
  SetStatus(DllExports::GdipIsVisiblePathPoint(nativePath, x, y, graphics ? graphics->nativeGraphics : nullptr,
                                               &result));
  return result;
}
inline Bitmap::Bitmap(INT width, INT height, Graphics* target) {
  GpBitmap* bitmap = nullptr;
  lastResult = DllExports::GdipCreateBitmapFromGraphics(width, height, target ? target->nativeGraphics : nullptr,
                                                        &bitmap);
  SetNativeImage(reinterpret_cast<GpImage*>(bitmap));
}
inline PathGradientBrush::PathGradientBrush(const GraphicsPath* path) {
  GpPathGradient* brush = nullptr;
  lastResult = DllExports::GdipCreatePathGradientFromPath(path ? path->nativePath : nullptr, &brush);
  SetNativeBrush(reinterpret_cast<GpBrush*>(brush));
}
inline REAL Font::GetHeight(const Graphics* graphics) const {
  REAL height = 0;
  SetStatus(DllExports::GdipGetFontHeight(nativeFont, graphics ? graphics->nativeGraphics : nullptr, &height));
  return height;
}

}  // namespace Gdiplus

#undef HX_GDIPLUS_STATUS_MEMBERS
