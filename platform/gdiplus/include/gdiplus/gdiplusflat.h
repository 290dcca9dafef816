// The flat GDI+ calls, with GDI+'s names and signatures. As with GDI+'s own
// headers they live in Gdiplus::DllExports; Gdiplus also sees them.
#pragma once

#include "gdiplus/gdiplustypes.h"

namespace Gdiplus {

// Call this before other GDI+ work and keep the token for GdiplusShutdown. The output struct
// matters only when the input suppresses the background thread; otherwise it may be null. This
// call sits outside DllExports and its extern "C" block, so it has C++ linkage, unlike the Gdip
// calls.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Takes the token by value. Delete images, brushes, graphics and other GDI+ objects first,
// including globals and statics whose destructors would otherwise run after this call.
void GdiplusShutdown(ULONG_PTR token);

namespace DllExports {
extern "C" {

// Memory from here belongs to GDI+'s own allocator, so it goes back through GdipFree and not
// through free or delete.
void* GdipAlloc(size_t size);
void GdipFree(void* ptr);

// ---- images and bitmaps ----
GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap);
// Decoding may be put off until the pixels are needed, so the stream has to stay usable for as
// long as the bitmap lives, not just during this call.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
// GDI+ keeps the file open until the image is disposed, so saving back to the same path or
// deleting the file fails while the bitmap exists.
GpStatus GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap);
// The target supplies the resolution of the new bitmap; its pixels are not copied.
GpStatus GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap);
// The area must lie inside the source bitmap; one that reaches past an edge makes the call fail
// rather than being cropped. The result is a separate bitmap with its own GdipDisposeImage.
GpStatus GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* src,
                             GpBitmap** dst);
GpStatus GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* src,
                              GpBitmap** dst);
// The result may be a bitmap or a metafile. Check it with GdipGetImageType before treating the
// pointer as a GpBitmap.
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image);
GpStatus GdipCloneImage(GpImage* image, GpImage** clone);
// Releases bitmaps as well as plain images, since a GpBitmap is a kind of GpImage. Delete a
// graphics made from the image before disposing of the image.
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
GpStatus GdipGetImageType(GpImage* image, ImageType* type);
// Returns the GUID of a file format, which is not the encoder CLSID that the save calls expect.
GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format);
// The unit is an output: it says how to read the rectangle. A bitmap reports pixels, while a
// metafile may use another unit and an origin other than 0,0.
GpStatus GdipGetImageBounds(GpImage* image, GpRectF* rect, GpUnit* unit);
GpStatus GdipGetImageDimension(GpImage* image, REAL* width, REAL* height);
GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
// Changes the stored dots per inch and leaves the pixels alone. It still alters the size at which
// GdipDrawImage draws the bitmap, because that call works from physical size.
GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
// Fills the BitmapData with the address and stride of the locked area. Step between rows by
// stride, not by width times pixel size: rows are padded, and stride is negative for a bottom-up
// bitmap. Asking for a format other than the bitmap's own makes GDI+ convert the pixels. A second
// lock on a locked bitmap fails.
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                            BitmapData* locked);
// Pass the same BitmapData that the lock filled. After a write lock through a converted buffer,
// this is the step that brings the changes back into the bitmap, so skipping it loses them.
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* locked);
// Coordinates outside the bitmap give an error status. For whole-image work, one lock is far
// cheaper than a call per pixel.
GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
// The encoder is a codec CLSID, found by searching the list from GdipGetImageEncoders for the
// wanted MIME type. The params may be null for the encoder's defaults.
GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                             const EncoderParameters* params);
GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* encoder,
                               const EncoderParameters* params);
// First half of a two-step query. The size is in bytes and is larger than count times
// sizeof(ImageCodecInfo), because the strings that the entries point to are stored after the
// array.
GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size);
// Pass both numbers just as GdipGetImageEncodersSize gave them, with a buffer of size bytes. The
// entries' string pointers lead into that same buffer, so copy what is needed before freeing it.
GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);
// Works like the encoder pair: ask for the sizes, allocate that many bytes, then call
// GdipGetImageDecoders.
GpStatus GdipGetImageDecodersSize(UINT* count, UINT* size);
GpStatus GdipGetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders);

// ---- graphics ----
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
// Delete a graphics obtained from an image while that image still exists, since it draws into the
// image's pixels.
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipFlush(GpGraphics* graphics, INT intention);
// Returns a token that stands for the current transform, clip and quality settings.
GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
// Saved states nest. Restoring an outer one drops those saved after it: after saving A and then B,
// restoring A leaves B's token unusable.
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);
// Opens a nested coordinate system whose own world transform starts as identity, on top of the
// transform already in force. Close it with GdipEndContainer and the same token, which also brings
// back the earlier settings.
GpStatus GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state);
GpStatus GdipEndContainer(GpGraphics* graphics, GraphicsContainer state);
// Source-over blends with what is there; source-copy replaces it, alpha included. Half-transparent
// red over opaque white gives opaque pink with the first and a half-transparent red pixel with the
// second.
GpStatus GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
GpStatus GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode);
GpStatus GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality);
GpStatus GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* quality);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
// Decides whether pixel centres lie on whole or half coordinates, so it can shift edges by half a
// pixel. Set it together with the smoothing and interpolation modes when exact edges matter.
GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
GpStatus GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);
GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint);
// Page units apply after the world transform. With inches on a 96 dpi surface and a page scale of
// 1, a length of 1 covers 96 pixels.
GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
GpStatus GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
// Multiplies the page unit: in the same 96 dpi inch case, a scale of 2 turns a length of 1 into
// 192 pixels.
GpStatus GdipSetPageScale(GpGraphics* graphics, REAL scale);
GpStatus GdipGetPageScale(GpGraphics* graphics, REAL* scale);
GpStatus GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
GpStatus GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
// Writes into a matrix that the caller has already created; it does not allocate one.
GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
// Prepend makes the new matrix act on coordinates before the existing transform, append after it.
// Matrix multiplication does not commute, so the order changes the picture.
GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order);
// Worked case: the current transform moves x by 10, then a scale of 2 is added. With prepend, x =
// 1 becomes 1 * 2 + 10 = 12; with append it becomes (1 + 10) * 2 = 22.
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order);
// The angle is in degrees, and positive turns look clockwise because y grows downwards by default.
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order);
GpStatus GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* source, CombineMode mode);
// The rectangle is read through the transform in force at the time of the call. Changing the world
// transform later does not move a clip already set.
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode);
GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode);
GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);
// Makes the clip infinite again. To go back to an earlier clip instead, use GdipSaveGraphics and
// GdipRestoreGraphics.
GpStatus GdipResetClip(GpGraphics* graphics);
GpStatus GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy);
GpStatus GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy);
// The region must exist already; this overwrites its contents with the current clip.
GpStatus GdipGetClip(GpGraphics* graphics, GpRegion* region);
GpStatus GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect);
GpStatus GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect);
GpStatus GdipIsClipEmpty(GpGraphics* graphics, BOOL* result);
// Replaces pixels instead of blending, so a fully transparent color really erases. The current
// clip still limits the area.
GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color);
GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
// Needs at least two points and joins them in order: n points give n - 1 segments. The last is not
// joined to the first; GdipDrawPolygon does that.
GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
// The rectangle bounds the whole ellipse from which the arc is cut. Angles are degrees measured
// clockwise from the positive x axis, and a negative sweep runs the other way.
GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                     REAL start_angle, REAL sweep_angle);
GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start_angle,
                      REAL sweep_angle);
// Points 1 and 4 are the ends of the curve. Points 2 and 3 are control points that pull it and
// usually lie off it.
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                        REAL x4, REAL y4);
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                         INT y4);
// Each curve starts where the one before it ended, so count must be 4, 7, 10 and so on. Seven
// points give two curves.
GpStatus GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawBeziersI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
// The pen is centred on the outline, so the right and bottom edges fall one pixel past a fill of
// the same size. At x = 0 and width 10, a one-pixel pen without antialiasing reaches columns 0 to
// 10, while GdipFillRectangleI covers 0 to 9.
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipDrawRectangles(GpGraphics* graphics, GpPen* pen, const GpRectF* rects, INT count);
GpStatus GdipDrawRectanglesI(GpGraphics* graphics, GpPen* pen, const GpRect* rects, INT count);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
// Draws the arc and also the two lines from its ends to the centre of the ellipse.
GpStatus GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start_angle,
                     REAL sweep_angle);
GpStatus GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start_angle,
                      REAL sweep_angle);
GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
// Open figures in the path stay open when outlined, though GdipFillPath fills them as if they were
// closed.
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, const GpRectF* rects, INT count);
GpStatus GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                     REAL start_angle, REAL sweep_angle);
GpStatus GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height, REAL start_angle,
                      REAL sweep_angle);
// The fill mode matters when edges cross or overlap: alternate leaves holes where a point is
// enclosed an even number of times, winding counts edge direction.
GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                         GpFillMode fill_mode);
GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                          GpFillMode fill_mode);
// Takes no fill mode and uses alternate.
GpStatus GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count);
GpStatus GdipFillPolygon2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count);
// The inside is decided by the path's own fill mode, set at creation or with GdipSetPathFillMode.
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);
// Draws at physical size, not pixel for pixel: an image 300 pixels wide at 300 dpi is one inch, so
// it covers 96 pixels on a 96 dpi surface. Use GdipDrawImageRect with the pixel size to avoid this
// scaling.
GpStatus GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y);
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
// Stretches the whole image into the rectangle, so the image's own resolution no longer affects
// the result.
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
GpStatus GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL src_x, REAL src_y,
                                REAL src_width, REAL src_height, GpUnit src_unit);
GpStatus GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT src_x, INT src_y,
                                 INT src_width, INT src_height, GpUnit src_unit);
// Maps the source rectangle, measured in src_unit, onto the destination and scales as needed. The
// attributes and callback may be null. As callback is a void pointer, a function needs an explicit
// cast and the compiler cannot check its signature.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dst_x, REAL dst_y, REAL dst_width,
                               REAL dst_height, REAL src_x, REAL src_y, REAL src_width, REAL src_height,
                               GpUnit src_unit, const GpImageAttributes* attributes, void* callback,
                               void* callback_data);
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dst_x, INT dst_y, INT dst_width,
                                INT dst_height, INT src_x, INT src_y, INT src_width, INT src_height,
                                GpUnit src_unit, const GpImageAttributes* attributes, void* callback,
                                void* callback_data);
// A length of -1 means the string ends at its null character. A layout rectangle with zero width
// or height sets no limit in that direction, so zero width stops wrapping. The format may be null.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const RectF* layout_rect, const GpStringFormat* format, const GpBrush* brush);
// Use the same font, format and layout rectangle as the later GdipDrawString call, or the measured
// box will not match the drawn text. The two counts are optional outputs and may be null.
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const RectF* layout_rect, const GpStringFormat* format, RectF* bounding_box,
                           INT* codepoints_fitted, INT* lines_filled);

// ---- pens ----
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
// The clone is a pen in its own right and needs its own GdipDeletePen.
GpStatus GdipClonePen(GpPen* pen, GpPen** clone);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipSetPenWidth(GpPen* pen, REAL width);
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width);
// Gives the pen a solid fill, replacing a gradient or texture brush set earlier.
GpStatus GdipSetPenColor(GpPen* pen, ARGB argb);
// Meaningful for a pen with a solid fill; a pen built on a gradient or texture has no single color
// to return.
GpStatus GdipGetPenColor(GpPen* pen, ARGB* argb);
GpStatus GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
// Sets start, end and dash caps in one go, so changing just the dash cap means passing the current
// start and end caps again.
GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap start_cap, GpLineCap end_cap, GpDashCap dash_cap);
GpStatus GdipSetPenStartCap(GpPen* pen, GpLineCap cap);
GpStatus GdipSetPenEndCap(GpPen* pen, GpLineCap cap);
GpStatus GdipGetPenStartCap(GpPen* pen, GpLineCap* cap);
GpStatus GdipGetPenEndCap(GpPen* pen, GpLineCap* cap);
GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin join);
GpStatus GdipGetPenLineJoin(GpPen* pen, GpLineJoin* join);
// The limit is a ratio of miter length to pen width. With a limit of 10 and a width of 2, a miter
// may reach 20 before the corner is cut short.
GpStatus GdipSetPenMiterLimit(GpPen* pen, REAL limit);
GpStatus GdipGetPenMiterLimit(GpPen* pen, REAL* limit);
GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style);
GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style);
// Lengths alternate dash and gap and are multiples of the pen width: {3, 1} on a pen of width 2
// gives dashes of 6 and gaps of 2. Setting an array also switches the dash style to custom.
GpStatus GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count);
// Measured in pen widths too, so the shift grows with the pen.
GpStatus GdipSetPenDashOffset(GpPen* pen, REAL offset);
GpStatus GdipSetPenMode(GpPen* pen, GpPenAlignment alignment);
GpStatus GdipGetPenMode(GpPen* pen, GpPenAlignment* alignment);

// ---- brushes ----
GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone);
// Deletes brushes of every kind declared here: solid, line gradient, path gradient and texture.
GpStatus GdipDeleteBrush(GpBrush* brush);
// Tells which derived brush a GpBrush pointer refers to; check it before casting and calling a
// type-specific function.
GpStatus GdipGetBrushType(GpBrush* brush, BrushType* type);
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
// The points must differ, since they set the gradient's direction and length. Past them the
// pattern repeats by wrap_mode, and clamp is not accepted for line gradients.
GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                             GpWrapMode wrap_mode, GpLineGradient** brush);
GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
                              GpWrapMode wrap_mode, GpLineGradient** brush);
GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     GpWrapMode wrap_mode, GpLineGradient** brush);
GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                      GpWrapMode wrap_mode, GpLineGradient** brush);
// With is_angle_scalable set, the angle is adjusted to the proportions of the rectangle; otherwise
// it is used as given, in degrees clockwise from the x axis.
GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
                                              BOOL is_angle_scalable, GpWrapMode wrap_mode,
                                              GpLineGradient** brush);
GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
                                               BOOL is_angle_scalable, GpWrapMode wrap_mode,
                                               GpLineGradient** brush);
GpStatus GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2);
// The array must have room for two colors, start then end.
GpStatus GdipGetLineColors(GpLineGradient* brush, ARGB* colors);
GpStatus GdipGetLineRect(GpLineGradient* brush, GpRectF* rect);
// Both arrays hold count entries, with positions rising from 0 to 1. Factors say how much of the
// end color to use: {0, 1, 0} at {0, 0.5, 1} shows the start color at both ends and the end color
// in the middle.
GpStatus GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count);
GpStatus GdipGetLineBlendCount(GpLineGradient* brush, INT* count);
// Replaces the two-color gradient with a list of colors. The first position must be 0 and the last
// 1, so at least two entries are needed.
GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count);
GpStatus GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count);
// Size both arrays from GdipGetLinePresetBlendCount and pass that count.
GpStatus GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions, INT count);
GpStatus GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrap_mode);
GpStatus GdipGetLineWrapMode(GpLineGradient* brush, GpWrapMode* wrap_mode);
GpStatus GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL use_gamma);
// Moves the gradient pattern, not the shapes filled with it. It combines with the world transform
// of the graphics.
GpStatus GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix);
GpStatus GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix);
GpStatus GdipResetLineTransform(GpLineGradient* brush);
GpStatus GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotateLineTransform(GpLineGradient* brush, REAL angle, GpMatrixOrder order);
// The points form the closed boundary of the gradient, and color runs from there to the centre
// point.
GpStatus GdipCreatePathGradient(const GpPointF* points, INT count, GpWrapMode wrap_mode, GpPathGradient** brush);
GpStatus GdipCreatePathGradientI(const GpPoint* points, INT count, GpWrapMode wrap_mode, GpPathGradient** brush);
// Has no wrap mode parameter; set one afterwards with GdipSetPathGradientWrapMode.
GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color);
GpStatus GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color);
GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point);
GpStatus GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point);
GpStatus GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
GpStatus GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count);
// The count is read and written: it goes in as the number of colors supplied, which must not
// exceed the boundary's point count, and comes back as the number used.
GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count);
// Here count goes in as the room in the array and comes back as the number of colors written. Size
// the array from the path gradient's point count.
GpStatus GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* colors, INT* count);
GpStatus GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrap_mode);
GpStatus GdipGetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode* wrap_mode);
// Position 0 is the boundary and 1 the centre, so a factor of 1 gives the centre color.
GpStatus GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* blend, const REAL* positions, INT count);
// Colors are listed from the boundary inwards, so the first is the edge color and the last the
// centre color.
GpStatus GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions,
                                        INT count);
GpStatus GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL x_scale, REAL y_scale);
GpStatus GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
GpStatus GdipGetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
GpStatus GdipResetPathGradientTransform(GpPathGradient* brush);
GpStatus GdipMultiplyPathGradientTransform(GpPathGradient* brush, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotatePathGradientTransform(GpPathGradient* brush, REAL angle, GpMatrixOrder order);
GpStatus GdipCreateTexture(GpImage* image, GpWrapMode wrap_mode, GpTexture** texture);
// Tiles with just the given part of the image, which must lie within it.
GpStatus GdipCreateTexture2(GpImage* image, GpWrapMode wrap_mode, REAL x, REAL y, REAL width, REAL height,
                            GpTexture** texture);
GpStatus GdipCreateTexture2I(GpImage* image, GpWrapMode wrap_mode, INT x, INT y, INT width, INT height,
                             GpTexture** texture);
// Hands back a new image that the caller disposes of with GdipDisposeImage; the brush keeps its
// own.
GpStatus GdipGetTextureImage(GpTexture* brush, GpImage** image);
GpStatus GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix);
GpStatus GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix);
GpStatus GdipResetTextureTransform(GpTexture* brush);
GpStatus GdipMultiplyTextureTransform(GpTexture* brush, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotateTextureTransform(GpTexture* brush, REAL angle, GpMatrixOrder order);
GpStatus GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrap_mode);
GpStatus GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrap_mode);

// ---- paths ----
GpStatus GdipCreatePath(GpFillMode fill_mode, GpPath** path);
// The two arrays run in parallel, one type byte per point: start, line or Bezier, plus flags such
// as the one that closes a figure. Bezier points come in threes after the current point, so a
// single curve is one start and three Bezier points.
GpStatus GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, GpFillMode fill_mode, GpPath** path);
GpStatus GdipCreatePath2I(const GpPoint* points, const BYTE* types, INT count, GpFillMode fill_mode, GpPath** path);
GpStatus GdipClonePath(GpPath* path, GpPath** clone);
GpStatus GdipDeletePath(GpPath* path);
// Empties the path and also puts the fill mode back to alternate, so set winding again if it is
// needed.
GpStatus GdipResetPath(GpPath* path);
// Call this first to size the arrays for GdipGetPathTypes and GdipGetPathPoints, whose entries
// match by index.
GpStatus GdipGetPointCount(GpPath* path, INT* count);
GpStatus GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
GpStatus GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
GpStatus GdipGetPathPointsI(GpPath* path, GpPoint* points, INT count);
GpStatus GdipGetPathFillMode(GpPath* path, GpFillMode* fill_mode);
GpStatus GdipSetPathFillMode(GpPath* path, GpFillMode fill_mode);
GpStatus GdipGetPathLastPoint(GpPath* path, GpPointF* last_point);
// Begins a new figure and leaves the previous one open, so the next segment is not joined to it.
GpStatus GdipStartPathFigure(GpPath* path);
// Joins the current figure's last point to its first, after which new segments start another
// figure. GdipClosePathFigures does this for all open figures.
GpStatus GdipClosePathFigure(GpPath* path);
GpStatus GdipClosePathFigures(GpPath* path);
// If a figure is open, a joining line is added from its last point to x1, y1. Adding (0,0)-(10,0)
// and then (10,10)-(0,10) thus also yields the side (10,0)-(10,10).
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count);
// Joins to an open figure just as a line does. The arc is stored as Bezier segments, so reading
// the points back gives control points rather than angles.
GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start_angle,
                        REAL sweep_angle);
GpStatus GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle);
GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
GpStatus GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
// Takes a whole chain with its own start point, so the count follows the same 4, 7, 10 rule as
// GdipDrawBeziers.
GpStatus GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathBeziersI(GpPath* path, const GpPoint* points, INT count);
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height);
GpStatus GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count);
GpStatus GdipAddPathRectanglesI(GpPath* path, const GpRect* rects, INT count);
// Adds a closed figure of its own, not joined to what came before, stored as four Bezier curves:
// one start point plus 4 * 3, or 13 points.
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height);
GpStatus GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start_angle,
                        REAL sweep_angle);
GpStatus GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL start_angle, REAL sweep_angle);
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count);
// With connect set, the first figure of the added path is joined to the last figure of this one,
// provided both are open.
GpStatus GdipAddPathPath(GpPath* path, const GpPath* added, BOOL connect);
// Rewrites the stored points, so repeated calls add up, unlike a world transform, which acts at
// drawing time.
GpStatus GdipTransformPath(GpPath* path, GpMatrix* matrix);
// The matrix and pen may be null. They affect just the reported bounds and leave the path
// unchanged: the matrix transforms them and the pen widens them for its stroke.
GpStatus GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
GpStatus GdipGetPathWorldBoundsI(GpPath* path, GpRect* bounds, const GpMatrix* matrix, const GpPen* pen);
// Replaces curves by line segments for good; clone the path first if the curves are still needed.
// Flatness is the largest allowed gap between curve and line, so a smaller value gives more
// points.
GpStatus GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness);
// The answer is in result; the status says just whether the test could be made. The graphics may
// be null.
GpStatus GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// ---- matrices ----
GpStatus GdipCreateMatrix(GpMatrix** matrix);
// Points are row vectors: x' = x * m11 + y * m21 + dx and y' = x * m12 + y * m22 + dy. With 1, 0,
// 0, 1, 10, 20 the point (1,2) becomes (11,22).
GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
GpStatus GdipDeleteMatrix(GpMatrix* matrix);
GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
// Writes six values in the order m11, m12, m21, m22, dx, dy, so the array needs room for six.
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements);
// Stores the product in the first matrix: append gives matrix * other, prepend gives other *
// matrix.
GpStatus GdipMultiplyMatrix(GpMatrix* matrix, const GpMatrix* other, GpMatrixOrder order);
GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order);
// Shears x by y and y by x: with sx = 2 and sy = 0, an identity matrix becomes one that sends
// (1,3) to (1 + 2 * 3, 3) = (7,3).
GpStatus GdipShearMatrix(GpMatrix* matrix, REAL sx, REAL sy, GpMatrixOrder order);
// Works in place and fails for a matrix with a zero determinant, such as a scale by 0.
// GdipIsMatrixInvertible tests for that beforehand.
GpStatus GdipInvertMatrix(GpMatrix* matrix);
// Overwrites the points given, so keep a copy if the originals are needed.
GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count);
GpStatus GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, INT count);
// Ignores dx and dy, as suits directions and distances: a matrix that just moves leaves the vector
// (1,2) as it is.
GpStatus GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count);
GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result);
GpStatus GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result);
GpStatus GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* other, BOOL* result);

// ---- regions ----
GpStatus GdipCreateRegion(GpRegion** region);
GpStatus GdipCreateRegionRect(const GpRectF* rect, GpRegion** region);
GpStatus GdipCreateRegionRectI(const GpRect* rect, GpRegion** region);
GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region);
GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone);
GpStatus GdipDeleteRegion(GpRegion* region);
// This is also the state of a region fresh from GdipCreateRegion, which covers everything rather
// than nothing.
GpStatus GdipSetInfinite(GpRegion* region);
// Use this before building up a shape by union; a union with an infinite region stays infinite.
GpStatus GdipSetEmpty(GpRegion* region);
// The operand order matters for two modes. If the region spans x from 0 to 10 and the rectangle 5
// to 15, exclude keeps 0 to 5 (region less rectangle) and complement keeps 10 to 15 (rectangle
// less region).
GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode);
GpStatus GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode mode);
GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode);
// The result goes into the first region; the other is just read.
GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode);
GpStatus GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy);
GpStatus GdipTranslateRegionI(GpRegion* region, INT dx, INT dy);
// The graphics supplies the transform and resolution used to work out the bounds, so the same
// region can report different bounds on different surfaces.
GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect);
GpStatus GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* rect);
// As with the other tests, read result only when the status is Ok.
GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
GpStatus GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// ---- fonts and text ----
GpStatus GdipNewInstalledFontCollection(GpFontCollection** collection);
GpStatus GdipNewPrivateFontCollection(GpFontCollection** collection);
// Takes the address of the handle, unlike the other delete calls here, which take the handle
// itself.
GpStatus GdipDeletePrivateFontCollection(GpFontCollection** collection);
// The length is in bytes. Fonts added this way are found by passing this collection to
// GdipCreateFontFamilyFromName.
GpStatus GdipPrivateAddMemoryFont(GpFontCollection* collection, const void* memory, INT length);
GpStatus GdipPrivateAddFontFile(GpFontCollection* collection, const WCHAR* filename);
GpStatus GdipGetFontCollectionFamilyCount(GpFontCollection* collection, INT* count);
// The count is the room in the array, normally from GdipGetFontCollectionFamilyCount; use found,
// not count, as the number of valid entries.
GpStatus GdipGetFontCollectionFamilyList(GpFontCollection* collection, INT count, GpFontFamily** families,
                                         INT* found);
// A null collection searches the installed fonts. An unknown name gives an error status, and the
// generic family calls below can serve as a fallback.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family);
GpStatus GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** family);
GpStatus GdipGetGenericFontFamilyMonospace(GpFontFamily** family);
// The buffer needs LF_FACESIZE characters, terminator included. An array parameter is really a
// pointer, so the compiler does not check its size.
GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID language);
GpStatus GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* available);
// Given in the font's design units, as are ascent, descent and line spacing; it is the divisor
// that turns those into real sizes.
GpStatus GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* em_height);
// To scale, multiply by font size and divide by em height: an ascent of 1854 with an em of 2048 at
// 16 pixels is 16 * 1854 / 2048, about 14.5 pixels.
GpStatus GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* ascent);
GpStatus GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* descent);
// The distance between baselines, which may be more than ascent plus descent.
GpStatus GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* spacing);
// The style combines bit flags such as bold and italic. The family may not offer it, so ask
// GdipIsStyleAvailable first. The size must be positive and is measured in unit.
GpStatus GdipCreateFont(const GpFontFamily* family, REAL em_size, INT style, INT unit, GpFont** font);
GpStatus GdipCloneFont(GpFont* font, GpFont** clone);
GpStatus GdipDeleteFont(GpFont* font);
// Returns a family that the caller releases with GdipDeleteFontFamily, separately from the font.
GpStatus GdipGetFamily(GpFont* font, GpFontFamily** family);
GpStatus GdipGetFontStyle(GpFont* font, INT* style);
GpStatus GdipGetFontSize(GpFont* font, REAL* size);
GpStatus GdipGetFontUnit(GpFont* font, Unit* unit);
GpStatus GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height);
// Converts line spacing to pixels at the given dpi: 12 points at 96 dpi is 16 pixels, so a spacing
// of 2355 on an em of 2048 gives about 18.4.
GpStatus GdipGetFontHeightGivenDPI(const GpFont* font, REAL dpi, REAL* height);
GpStatus GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format);
GpStatus GdipStringFormatGetGenericDefault(GpStringFormat** format);
// Leaves out the extra margin that the generic default format adds around text, which suits
// placing measured pieces side by side.
GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat** format);
GpStatus GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
// Replaces the whole set of flags. To add one, read the current value with
// GdipGetStringFormatFlags and combine them.
GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
GpStatus GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags);
// Places text along the line. Near and far follow the reading direction, so near is the left side
// for left-to-right text and the right side for right-to-left.
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
GpStatus GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align);
// Places the block of lines across the reading direction, which is top to bottom for horizontal
// text.
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
GpStatus GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align);
// Takes effect when the text does not fit the layout rectangle, deciding where it is cut and
// whether an ellipsis is shown.
GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
GpStatus GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming);
// Decides how an ampersand is treated: as plain text, as an underline for the next character, or
// hidden without the underline. Text such as file names should use the plain setting.
GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT prefix);
GpStatus GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* prefix);

}  // extern "C"
}  // namespace DllExports

using namespace DllExports;

}  // namespace Gdiplus
