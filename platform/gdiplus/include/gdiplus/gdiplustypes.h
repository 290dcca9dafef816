// GDI+ value types and enumerations, with GDI+'s names and values.
#pragma once

#include <stddef.h>

#include <cstdint>

#include "win32/memory.h"
#include "win32/types.h"

using ULONG_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT = int;
using UINT32 = std::uint32_t;
using INT16 = std::int16_t;
using UINT16 = std::uint16_t;
using PROPID = ULONG;

#ifndef LF_FACESIZE
// The guard lets an earlier definition of the same macro stand. The 32 counts characters including
// the terminating null, so a face name has at most 31.
#define LF_FACESIZE 32
#endif

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PixelFormat = INT;
using GraphicsState = UINT;
using GraphicsContainer = UINT;

#define REAL_MAX 3.402823466e+38F
// The smallest positive normalised float, not the most negative one. The lowest finite value is
// -REAL_MAX.
#define REAL_MIN 1.175494351e-38F
// The gap between 1.0 and the next float. RectF::IsEmptyArea uses it as the largest width or
// height that still counts as empty.
#define REAL_EPSILON 1.192092896e-07F

// These numbers cross the flat call boundary, so none may be renumbered. Ok is zero, which means a
// status tested as a boolean is true on failure.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21
};
using GpStatus = Status;

// Pixel formats: index | bits << 8 | flags.
#define PixelFormatIndexed 0x00010000
// Flags start at bit 16, which leaves bits 8 to 15 for the pixel size and bits 0 to 7 for the
// index. A new flag must stay clear of both.
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
#define PixelFormatPAlpha 0x00080000
#define PixelFormatExtended 0x00100000
#define PixelFormatCanonical 0x00200000
// Both names are zero, so a format value cannot tell them apart, and GetPixelFormatSize returns 0
// for either.
#define PixelFormatUndefined 0
#define PixelFormatDontCare 0
// Worked through: 1 | 0x100 | 0x10000 | 0x20000 = 0x00030101, so the low byte is the index and the
// next byte is one bit per pixel.
#define PixelFormat1bppIndexed (1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat4bppIndexed (2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat8bppIndexed (3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat16bppGrayScale (4 | (16 << 8) | PixelFormatExtended)
#define PixelFormat16bppRGB555 (5 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppRGB565 (6 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppARGB1555 (7 | (16 << 8) | PixelFormatAlpha | PixelFormatGDI)
#define PixelFormat24bppRGB (8 | (24 << 8) | PixelFormatGDI)
// Pixels take 32 bits but there is no alpha flag, so IsAlphaPixelFormat returns 0 and the fourth
// byte carries no opacity.
#define PixelFormat32bppRGB (9 | (32 << 8) | PixelFormatGDI)
#define PixelFormat32bppARGB (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical)
// PAlpha accompanies Alpha here: the colour channels are already multiplied by alpha. Reading such
// pixels as plain ARGB darkens the translucent ones.
#define PixelFormat32bppPARGB (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI)
#define PixelFormat48bppRGB (12 | (48 << 8) | PixelFormatExtended)
#define PixelFormat64bppARGB (13 | (64 << 8) | PixelFormatAlpha | PixelFormatCanonical | PixelFormatExtended)
#define PixelFormat64bppPARGB (14 | (64 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatExtended)
// One past the highest index, 14. Compare it with the low byte of a format, not with the whole
// value, which is far larger because of the size and flag bits.
#define PixelFormatMax 15

// Returns bits per pixel, not bytes. The mask drops the flags that remain after the shift:
// PixelFormat24bppRGB is 0x21808, shifted it is 0x218, and masked it is 0x18, which is 24.
inline UINT GetPixelFormatSize(PixelFormat format) { return (format >> 8) & 0xff; }
// Comparing with zero turns the flag bit into 0 or 1; the bare mask would yield 0x10000, which
// fails a test against TRUE.
inline BOOL IsIndexedPixelFormat(PixelFormat format) { return (format & PixelFormatIndexed) != 0; }
// True for premultiplied formats as well, since they carry the Alpha flag too. Test
// PixelFormatPAlpha to separate the two kinds.
inline BOOL IsAlphaPixelFormat(PixelFormat format) { return (format & PixelFormatAlpha) != 0; }
inline BOOL IsCanonicalPixelFormat(PixelFormat format) { return (format & PixelFormatCanonical) != 0; }

// Physical units depend on the resolution of the target: a point is 1/72 inch and a document unit
// is 1/300 inch.
enum Unit {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6
};
using GpUnit = Unit;

// Decides which areas of a self-overlapping path are inside. Alternate uses the even-odd rule, so
// a doubly covered area is a hole; Winding uses the non-zero rule, so it can stay filled.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
using GpFillMode = FillMode;

// The common base values of the smoothing, pixel offset, compositing quality and interpolation
// enums below. Changing one here changes it in all four.
enum QualityMode { QualityModeInvalid = -1, QualityModeDefault = 0, QualityModeLow = 1, QualityModeHigh = 2 };

enum SmoothingMode {
  SmoothingModeInvalid = QualityModeInvalid,
  SmoothingModeDefault = QualityModeDefault,
  SmoothingModeHighSpeed = QualityModeLow,
  SmoothingModeHighQuality = QualityModeHigh,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  // Same value as SmoothingModeAntiAlias, so a switch cannot have a case for each.
  SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
  SmoothingModeAntiAlias8x8 = 5
};

enum PixelOffsetMode {
  PixelOffsetModeInvalid = QualityModeInvalid,
  PixelOffsetModeDefault = QualityModeDefault,
  PixelOffsetModeHighSpeed = QualityModeLow,
  PixelOffsetModeHighQuality = QualityModeHigh,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4
};

// SourceOver blends by alpha with what is already there; SourceCopy replaces the destination
// pixel, its alpha included.
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum CompositingQuality {
  CompositingQualityInvalid = QualityModeInvalid,
  CompositingQualityDefault = QualityModeDefault,
  CompositingQualityHighSpeed = QualityModeLow,
  CompositingQualityHighQuality = QualityModeHigh,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4
};

// The numbers do not rise with quality: HighQuality is 2 while Bilinear is 3. Compare for equality
// rather than by order.
enum InterpolationMode {
  InterpolationModeInvalid = QualityModeInvalid,
  InterpolationModeDefault = QualityModeDefault,
  InterpolationModeLowQuality = QualityModeLow,
  InterpolationModeHighQuality = QualityModeHigh,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7
};

enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5
};

// The flips behave as bits, X being 1 and Y being 2, and FlipXY is both, 3. Clamp, 4, is a
// separate mode and not a further flag.
enum WrapMode {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4
};
using GpWrapMode = WrapMode;

// GDI+ multiplies row vectors, so a prepended transform acts on points before the existing one and
// an appended transform acts after it. Swapping them moves the result whenever the two do not
// commute.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
using GpMatrixOrder = MatrixOrder;

enum CombineMode {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  // Keeps the existing region minus the new one. Complement, the next value, is the reverse: the
  // new region minus the existing one.
  CombineModeExclude = 4,
  CombineModeComplement = 5
};

enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3
};

enum BrushType {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4
};

// Each known value equals the matching BrushType, so the type of a pen's brush converts by value.
// Unknown is -1 and has no brush counterpart.
enum PenType {
  PenTypeSolidColor = BrushTypeSolidColor,
  PenTypeHatchFill = BrushTypeHatchFill,
  PenTypeTextureFill = BrushTypeTextureFill,
  PenTypePathGradient = BrushTypePathGradient,
  PenTypeLinearGradient = BrushTypeLinearGradient,
  PenTypeUnknown = -1
};

enum LineCap {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
  // Anchor caps from here to 0x14 have 0x10 set, while the plain caps above stay below it.
  LineCapNoAnchor = 0x10,
  LineCapSquareAnchor = 0x11,
  LineCapRoundAnchor = 0x12,
  LineCapDiamondAnchor = 0x13,
  LineCapArrowAnchor = 0x14,
  LineCapCustom = 0xff,
  // A mask, not a cap. LineCapArrowAnchor & 0xf0 gives 0x10, and LineCapRound & 0xf0 gives 0.
  // LineCapCustom gives 0xf0, so it also tests as non-zero.
  LineCapAnchorMask = 0xf0
};
using GpLineCap = LineCap;

// Value 1 is skipped so that Round and Triangle keep the numbers they have in LineCap, where 1 is
// the square cap.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
using GpDashCap = DashCap;

enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
using GpLineJoin = LineJoin;

enum DashStyle {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
  DashStyleCustom = 5
};
using GpDashStyle = DashStyle;

enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
using GpPenAlignment = PenAlignment;

// Each path point has one such value, made of a kind in the low three bits and flags above them.
// The end of a closed line is 0x81: masking with 0x07 gives 1, a line, and 0x80 closes the
// subpath.
enum PathPointType {
  PathPointTypeStart = 0,
  PathPointTypeLine = 1,
  // Bezier points come in threes after the current point: two control points and an end point. A
  // run whose length is not a multiple of three is malformed.
  PathPointTypeBezier = 3,
  PathPointTypePathTypeMask = 0x07,
  PathPointTypeDashMode = 0x10,
  PathPointTypePathMarker = 0x20,
  PathPointTypeCloseSubpath = 0x80,
  PathPointTypeBezier3 = 3
};

// These are bits to combine: read and write access is 1 | 2 = 3. UserInputBuf means that the
// caller supplies the pixel buffer through BitmapData.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

// Bits, not a plain list: BoldItalic is 1 | 2 = 3, and a bold underlined style is 1 | 4 = 5. Test
// a single style with a mask.
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8
};

enum GenericFontFamily { GenericFontFamilySerif = 0, GenericFontFamilySansSerif = 1, GenericFontFamilyMonospace = 2 };

// Near and Far follow the reading direction, so Near is the left edge for left-to-right text and
// the right edge for right-to-left text.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

// Bits to be combined with OR. The result of an OR is an integer, so C++ needs a cast to get back
// to this type.
enum StringFormatFlags {
  StringFormatFlagsDirectionRightToLeft = 0x00000001,
  StringFormatFlagsDirectionVertical = 0x00000002,
  StringFormatFlagsNoFitBlackBox = 0x00000004,
  StringFormatFlagsDisplayFormatControl = 0x00000020,
  StringFormatFlagsNoFontFallback = 0x00000400,
  StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
  StringFormatFlagsNoWrap = 0x00001000,
  StringFormatFlagsLineLimit = 0x00002000,
  StringFormatFlagsNoClip = 0x00004000
};

enum StringTrimming {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5
};

// Concerns the ampersand in a string: None draws it as it is, Show underlines the character after
// it, and Hide removes it without underlining.
enum HotkeyPrefix { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };

enum StringDigitSubstitute {
  StringDigitSubstituteUser = 0,
  StringDigitSubstituteNone = 1,
  StringDigitSubstituteNational = 2,
  StringDigitSubstituteTraditional = 3
};

enum DebugEventLevel { DebugEventLevelFatal = 0, DebugEventLevelWarning = 1 };
using DebugEventProc = void (*)(DebugEventLevel level, char* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

// Passed to GDI+ at startup as a raw structure, so the order and types of the fields are part of
// the binary contract.
struct GdiplusStartupInput {
  UINT32 GdiplusVersion;
  DebugEventProc DebugEventCallback;
  // When TRUE, the caller takes over the background thread's work and must call the hook functions
  // returned in GdiplusStartupOutput.
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;

  // With all arguments defaulted, a plain declaration is ready for use: version 1, no debug
  // callback, background thread and external codecs left on.
  GdiplusStartupInput(DebugEventProc debug_callback = nullptr, BOOL suppress_background_thread = FALSE,
                      BOOL suppress_external_codecs = FALSE)
      : GdiplusVersion(1),
        DebugEventCallback(debug_callback),
        SuppressBackgroundThread(suppress_background_thread),
        SuppressExternalCodecs(suppress_external_codecs) {}
};

// Meaningful when the background thread is suppressed. NotificationHook writes a token through its
// pointer, and that same token must later be handed to NotificationUnhook.
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

// ---- points, sizes, rectangles -------------------------------------------

class SizeF {
 public:
  SizeF() : Width(0), Height(0) {}
  SizeF(REAL width, REAL height) : Width(width), Height(height) {}
  SizeF operator+(const SizeF& o) const { return SizeF(Width + o.Width, Height + o.Height); }
  SizeF operator-(const SizeF& o) const { return SizeF(Width - o.Width, Height - o.Height); }
  // Exact float comparison without tolerance, so sizes reached by different arithmetic may differ
  // in the last bit and compare unequal. A NaN is unequal even to itself.
  BOOL Equals(const SizeF& o) const { return Width == o.Width && Height == o.Height; }
  // Needs both dimensions to be zero: 0 by 5 is not empty here, though a rectangle of that size
  // has an empty area.
  BOOL Empty() const { return Width == 0 && Height == 0; }
  REAL Width;
  REAL Height;
};

// Integer counterpart of SizeF. Sums and differences must fit in INT, since signed overflow is
// undefined.
class Size {
 public:
  Size() : Width(0), Height(0) {}
  Size(INT width, INT height) : Width(width), Height(height) {}
  Size operator+(const Size& o) const { return Size(Width + o.Width, Height + o.Height); }
  Size operator-(const Size& o) const { return Size(Width - o.Width, Height - o.Height); }
  BOOL Equals(const Size& o) const { return Width == o.Width && Height == o.Height; }
  BOOL Empty() const { return Width == 0 && Height == 0; }
  INT Width;
  INT Height;
};

class PointF {
 public:
  PointF() : X(0), Y(0) {}
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  // Explicit, so a size cannot slip in unnoticed where a point is expected.
  explicit PointF(const SizeF& size) : X(size.Width), Y(size.Height) {}
  PointF operator+(const PointF& o) const { return PointF(X + o.X, Y + o.Y); }
  PointF operator-(const PointF& o) const { return PointF(X - o.X, Y - o.Y); }
  BOOL Equals(const PointF& o) const { return X == o.X && Y == o.Y; }
  REAL X;
  REAL Y;
};

class Point {
 public:
  Point() : X(0), Y(0) {}
  Point(INT x, INT y) : X(x), Y(y) {}
  explicit Point(const Size& size) : X(size.Width), Y(size.Height) {}
  Point operator+(const Point& o) const { return Point(X + o.X, Y + o.Y); }
  Point operator-(const Point& o) const { return Point(X - o.X, Y - o.Y); }
  BOOL Equals(const Point& o) const { return X == o.X && Y == o.Y; }
  INT X;
  INT Y;
};

// Stores an origin and an extent; the right and bottom edges are computed on demand. Nothing
// normalises the extent, so negative widths and heights can occur and are treated as empty.
class RectF {
 public:
  RectF() : X(0), Y(0), Width(0), Height(0) {}
  RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
  RectF(const PointF& location, const SizeF& size)
      : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
  // Allocates with new and hands ownership to the caller, who must delete the result.
  RectF* Clone() const { return new RectF(X, Y, Width, Height); }
  void GetLocation(PointF* point) const { *point = PointF(X, Y); }
  void GetSize(SizeF* size) const { *size = SizeF(Width, Height); }
  void GetBounds(RectF* rect) const { *rect = *this; }
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  // Also true for negative sizes. The small threshold makes slivers left by rounding count as
  // empty, for example a width of 1e-7.
  BOOL IsEmptyArea() const { return Width <= REAL_EPSILON || Height <= REAL_EPSILON; }
  BOOL Equals(const RectF& o) const { return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height; }
  // Half-open: the left and top edges belong to the rectangle, the right and bottom do not. With X
  // = 0 and Width = 10, x = 0 is inside and x = 10 is outside, so adjoining rectangles do not both
  // claim a shared edge.
  BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  BOOL Contains(const PointF& p) const { return Contains(p.X, p.Y); }
  // Far edges may coincide here, unlike in the point test, so a rectangle contains itself.
  BOOL Contains(const RectF& r) const {
    return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
  }
  // Moves every edge outward, hence twice the amount on the extent: X = 10, Width = 20 with dx = 5
  // gives X = 5, Width = 30. Negative amounts shrink, and dx = -15 would leave Width = -10, since
  // nothing clamps it.
  void Inflate(REAL dx, REAL dy) {
    X -= dx;
    Y -= dy;
    Width += 2 * dx;
    Height += 2 * dy;
  }
  void Inflate(const PointF& p) { Inflate(p.X, p.Y); }
  // Passes *this as both output and input, which works because the static version computes all
  // four edges before it writes the output.
  BOOL Intersect(const RectF& r) { return Intersect(*this, *this, r); }
  // Takes the inner edge on each side. The output is written even without overlap: spans 0 to 10
  // and 20 to 25 give X = 20, Width = -10 and a FALSE result, so check the result before using c.
  static BOOL Intersect(RectF& c, const RectF& a, const RectF& b) {
    const REAL right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
    const REAL bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
    const REAL left = a.GetLeft() > b.GetLeft() ? a.GetLeft() : b.GetLeft();
    const REAL top = a.GetTop() > b.GetTop() ? a.GetTop() : b.GetTop();
    c.X = left;
    c.Y = top;
    c.Width = right - left;
    c.Height = bottom - top;
    return !c.IsEmptyArea();
  }
  // Strict comparisons, so rectangles that merely touch do not intersect. It changes nothing,
  // unlike Intersect.
  BOOL IntersectsWith(const RectF& r) const {
    return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
           GetBottom() > r.GetTop();
  }
  // Gives the bounding box of both, including any gap between them. Empty inputs are not skipped:
  // a default rectangle joined with (10, 10, 5, 5) gives (0, 0, 15, 15).
  static BOOL Union(RectF& c, const RectF& a, const RectF& b) {
    // All edges are held in locals before c is written, so c may be the same object as a or b.
    const REAL right = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
    const REAL bottom = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
    const REAL left = a.GetLeft() < b.GetLeft() ? a.GetLeft() : b.GetLeft();
    const REAL top = a.GetTop() < b.GetTop() ? a.GetTop() : b.GetTop();
    c.X = left;
    c.Y = top;
    c.Width = right - left;
    c.Height = bottom - top;
    return !c.IsEmptyArea();
  }
  void Offset(const PointF& p) { Offset(p.X, p.Y); }
  void Offset(REAL dx, REAL dy) {
    X += dx;
    Y += dy;
  }
  REAL X;
  REAL Y;
  REAL Width;
  REAL Height;
};

// Integer counterpart of RectF with the same edge rules; emptiness is tested against zero instead
// of an epsilon.
class Rect {
 public:
  Rect() : X(0), Y(0), Width(0), Height(0) {}
  Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
  Rect(const Point& location, const Size& size)
      : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
  Rect* Clone() const { return new Rect(X, Y, Width, Height); }
  void GetLocation(Point* point) const { *point = Point(X, Y); }
  void GetSize(Size* size) const { *size = Size(Width, Height); }
  void GetBounds(Rect* rect) const { *rect = *this; }
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  // The first column past the rectangle, not the last one inside it: X = 2, Width = 3 covers 2, 3
  // and 4 and returns 5. X + Width must fit in INT.
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  BOOL Equals(const Rect& o) const { return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height; }
  BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  BOOL Contains(const Point& p) const { return Contains(p.X, p.Y); }
  BOOL Contains(const Rect& r) const {
    return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
  }
  void Inflate(INT dx, INT dy) {
    X -= dx;
    Y -= dy;
    Width += 2 * dx;
    Height += 2 * dy;
  }
  void Inflate(const Point& p) { Inflate(p.X, p.Y); }
  BOOL Intersect(const Rect& r) { return Intersect(*this, *this, r); }
  // As in RectF, c is overwritten even when there is no overlap and may alias an input. Rectangles
  // that touch give a width or height of 0 and so FALSE.
  static BOOL Intersect(Rect& c, const Rect& a, const Rect& b) {
    const INT right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
    const INT bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
    const INT left = a.GetLeft() > b.GetLeft() ? a.GetLeft() : b.GetLeft();
    const INT top = a.GetTop() > b.GetTop() ? a.GetTop() : b.GetTop();
    c.X = left;
    c.Y = top;
    c.Width = right - left;
    c.Height = bottom - top;
    return !c.IsEmptyArea();
  }
  // A zero-sized rectangle strictly inside another passes this test, while Intersect on the same
  // pair returns FALSE because the common area is empty.
  BOOL IntersectsWith(const Rect& r) const {
    return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
           GetBottom() > r.GetTop();
  }
  static BOOL Union(Rect& c, const Rect& a, const Rect& b) {
    const INT right = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
    const INT bottom = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
    const INT left = a.GetLeft() < b.GetLeft() ? a.GetLeft() : b.GetLeft();
    const INT top = a.GetTop() < b.GetTop() ? a.GetTop() : b.GetTop();
    c.X = left;
    c.Y = top;
    c.Width = right - left;
    c.Height = bottom - top;
    return !c.IsEmptyArea();
  }
  void Offset(const Point& p) { Offset(p.X, p.Y); }
  void Offset(INT dx, INT dy) {
    X += dx;
    Y += dy;
  }
  INT X;
  INT Y;
  INT Width;
  INT Height;
};

// ---- colour ---------------------------------------------------------------

class Color {
 public:
  Color() : Argb(static_cast<ARGB>(Black)) {}
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  // Implicit, so the named constants and raw values convert directly. The top byte is alpha:
  // 0x000000FF is fully transparent blue, not opaque blue. A COLORREF would also convert, but it
  // keeps red in the low byte.
  Color(ARGB argb) : Argb(argb) {}

  // The cast to BYTE discards the channels above the wanted one. For 0x80FF4020, the alpha shift
  // gives 0x80, and the red shift gives 0x80FF, cut to 0xFF.
  BYTE GetAlpha() const { return static_cast<BYTE>(Argb >> AlphaShift); }
  BYTE GetA() const { return GetAlpha(); }
  BYTE GetRed() const { return static_cast<BYTE>(Argb >> RedShift); }
  BYTE GetR() const { return GetRed(); }
  BYTE GetGreen() const { return static_cast<BYTE>(Argb >> GreenShift); }
  BYTE GetG() const { return GetGreen(); }
  BYTE GetBlue() const { return static_cast<BYTE>(Argb >> BlueShift); }
  BYTE GetB() const { return GetBlue(); }
  ARGB GetValue() const { return Argb; }
  void SetValue(ARGB argb) { Argb = argb; }

  // Each byte is widened to ARGB before the shift; otherwise it would promote to int, and an alpha
  // of 255 shifted by 24 exceeds its positive range. (255, 0, 128, 0) gives 0xFF008000, the value
  // of Green.
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (static_cast<ARGB>(b) << BlueShift) | (static_cast<ARGB>(g) << GreenShift) |
           (static_cast<ARGB>(r) << RedShift) | (static_cast<ARGB>(a) << AlphaShift);
  }

  enum : ARGB {
    Black = 0xFF000000u,
    White = 0xFFFFFFFFu,
    Red = 0xFFFF0000u,
    // Half-intensity green, as in the web colour names; full green is Lime.
    Green = 0xFF008000u,
    Lime = 0xFF00FF00u,
    Blue = 0xFF0000FFu,
    Yellow = 0xFFFFFF00u,
    Gray = 0xFF808080u,
    // White with zero alpha, so GetRed, GetGreen and GetBlue still return 255. Test the alpha to
    // detect transparency.
    Transparent = 0x00FFFFFFu
  };
  enum { AlphaShift = 24, RedShift = 16, GreenShift = 8, BlueShift = 0 };
  enum : ARGB { AlphaMask = 0xff000000u, RedMask = 0x00ff0000u, GreenMask = 0x0000ff00u, BlueMask = 0x000000ffu };

 protected:
  ARGB Argb;
};

// ---- bitmap data, codecs --------------------------------------------------

// The Windows layout exactly: LockBits writes these fields and nothing more.
class BitmapData {
 public:
  UINT Width;
  UINT Height;
  // Bytes from one row to the next, padding included, and negative for bottom-up images. Step rows
  // by this and not by width times pixel size: with rows padded to four bytes, five 24-bit pixels
  // use 15 bytes but advance 16.
  INT Stride;
  // The type is written with its namespace because the member has the same name and hides it
  // within the class.
  Gdiplus::PixelFormat PixelFormat;
  // Address of the first row in image order; row y starts at Scan0 plus y times Stride, computed
  // in bytes.
  void* Scan0;
  UINT_PTR Reserved;
};

struct EncoderParameter {
  GUID Guid;
  // Counts values, not bytes. Value points to that many elements of the kind given by Type.
  ULONG NumberOfValues;
  ULONG Type;
  void* Value;
};

struct EncoderParameters {
  UINT Count;
  // Declared with one element but used as a variable-length tail. For Count entries, allocate
  // sizeof(EncoderParameters) + (Count - 1) * sizeof(EncoderParameter); the plain struct has room
  // for one.
  EncoderParameter Parameter[1];
};

struct ImageCodecInfo {
  // Identifies the codec itself and is what saving an image asks for. FormatID names the file
  // format instead, and the two are not interchangeable.
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  // Number of signatures, each SigSize bytes long, so SigPattern and SigMask each span SigCount *
  // SigSize bytes. The mask selects which bits of a file header are compared with the pattern.
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

// The PNG encoder's class id, {557CF406-1A04-11D3-9A73-0000F81EF32E}.
inline constexpr CLSID kPngEncoderClsid = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// ImageFormatPNG, {B96B3CAF-0728-11D3-9D7B-0000F81EF32E}.
inline constexpr GUID kImageFormatPng = {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// Opaque native objects behind the flat calls.
class GpGraphics;
// These types are only declared here, so code can pass pointers to them but cannot create them,
// take their size or reach their members.
class GpImage;
class GpBitmap;
class GpPen;
class GpBrush;
class GpSolidFill;
class GpLineGradient;
class GpPathGradient;
class GpTexture;
class GpHatch;
class GpPath;
class GpMatrix;
class GpRegion;
class GpFont;
class GpFontFamily;
class GpFontCollection;
class GpStringFormat;
class GpImageAttributes;
class GpCachedBitmap;
class GpCustomLineCap;

using GpPointF = PointF;
using GpPoint = Point;
using GpRectF = RectF;
using GpRect = Rect;
using GpSizeF = SizeF;

}  // namespace Gdiplus
