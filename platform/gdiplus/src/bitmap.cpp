// Bitmaps: creation, pixel locking, pixels, decoding from memory and PNG saving.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "internal.h"

namespace Gdiplus {
namespace detail {

PixelStore::~PixelStore() {
  if (surface != nullptr) cairo_surface_destroy(surface);
}

void PixelStore::Import() {
  if (external_argb == nullptr) return;
  cairo_surface_flush(surface);
  BYTE* dst = cairo_image_surface_get_data(surface);
  const int dst_stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const BYTE* s = external_argb + static_cast<size_t>(y) * external_stride;
    auto* d = reinterpret_cast<std::uint32_t*>(dst + static_cast<size_t>(y) * dst_stride);
    for (int x = 0; x < width; ++x) {
      ARGB argb;
      std::memcpy(&argb, s + 4 * x, 4);
      d[x] = ArgbToPremultiplied(argb);
    }
  }
  cairo_surface_mark_dirty(surface);
}

void PixelStore::Export() {
  if (external_argb == nullptr) return;
  cairo_surface_flush(surface);
  const BYTE* src = cairo_image_surface_get_data(surface);
  const int src_stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(src + static_cast<size_t>(y) * src_stride);
    BYTE* d = external_argb + static_cast<size_t>(y) * external_stride;
    for (int x = 0; x < width; ++x) {
      const ARGB argb = PremultipliedToArgb(s[x]);
      std::memcpy(d + 4 * x, &argb, 4);
    }
  }
}

namespace {

bool SupportedFormat(PixelFormat format) {
  return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB || format == PixelFormat32bppRGB ||
         format == PixelFormat24bppRGB;
}

// MemoryBMP, the raw format of bitmaps made in memory.
constexpr GUID kImageFormatMemoryBmp = {0xB96B3CAA, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

}  // namespace

GpBitmap* NewBitmap(int width, int height, PixelFormat format, Status* status) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
    *status = InvalidParameter;
    return nullptr;
  }
  if (!SupportedFormat(format)) {
    *status = NotImplemented;
    return nullptr;
  }
  const cairo_format_t cf = IsAlphaPixelFormat(format) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
  cairo_surface_t* surface = cairo_image_surface_create(cf, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    *status = OutOfMemory;
    return nullptr;
  }
  auto* bitmap = new GpBitmap;
  bitmap->pixels = std::make_shared<PixelStore>();
  bitmap->pixels->surface = surface;
  bitmap->pixels->width = width;
  bitmap->pixels->height = height;
  bitmap->format = format;
  bitmap->raw_format = kImageFormatMemoryBmp;
  *status = Ok;
  return bitmap;
}

namespace {

// Reads pixel (x, y) of the surface as premultiplied 0xAARRGGBB.
inline std::uint32_t SurfacePixel(const BYTE* row, int x, bool alpha) {
  std::uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return alpha ? v : (v | 0xFF000000u);
}

// Surface rows -> a buffer in the lock's format.
void ReadPixels(PixelStore& store, const Rect& r, PixelFormat format, BYTE* out, INT stride) {
  cairo_surface_flush(store.surface);
  const BYTE* data = cairo_image_surface_get_data(store.surface);
  const int sstride = cairo_image_surface_get_stride(store.surface);
  const bool alpha = store.HasAlpha();
  for (int y = 0; y < r.Height; ++y) {
    const BYTE* row = data + static_cast<size_t>(r.Y + y) * sstride + 4 * static_cast<size_t>(r.X);
    BYTE* d = out + static_cast<ptrdiff_t>(y) * stride;
    // Premultiplied with alpha is the surface's own layout.
    if (alpha && format == PixelFormat32bppPARGB) {
      std::memcpy(d, row, 4 * static_cast<size_t>(r.Width));
      continue;
    }
    for (int x = 0; x < r.Width; ++x) {
      const std::uint32_t p = SurfacePixel(row, x, alpha);
      switch (format) {
        case PixelFormat32bppPARGB:
          std::memcpy(d + 4 * x, &p, 4);
          break;
        case PixelFormat32bppARGB: {
          const ARGB v = PremultipliedToArgb(p);
          std::memcpy(d + 4 * x, &v, 4);
          break;
        }
        case PixelFormat32bppRGB: {
          const ARGB v = PremultipliedToArgb(p) | 0xFF000000u;
          std::memcpy(d + 4 * x, &v, 4);
          break;
        }
        default: {  // 24bppRGB
          const ARGB v = PremultipliedToArgb(p);
          d[3 * x] = static_cast<BYTE>(v);
          d[3 * x + 1] = static_cast<BYTE>(v >> 8);
          d[3 * x + 2] = static_cast<BYTE>(v >> 16);
          break;
        }
      }
    }
  }
}

// A buffer in the lock's format -> surface rows. Premultiplied bytes are
// stored as given, so a write and a read give back the same bytes.
void WritePixels(PixelStore& store, const Rect& r, PixelFormat format, const BYTE* in, INT stride) {
  cairo_surface_flush(store.surface);
  BYTE* data = cairo_image_surface_get_data(store.surface);
  const int sstride = cairo_image_surface_get_stride(store.surface);
  const bool alpha = store.HasAlpha();
  for (int y = 0; y < r.Height; ++y) {
    BYTE* row = data + static_cast<size_t>(r.Y + y) * sstride + 4 * static_cast<size_t>(r.X);
    const BYTE* s = in + static_cast<ptrdiff_t>(y) * stride;
    // Premultiplied with alpha is the surface's own layout.
    if (alpha && format == PixelFormat32bppPARGB) {
      std::memcpy(row, s, 4 * static_cast<size_t>(r.Width));
      continue;
    }
    for (int x = 0; x < r.Width; ++x) {
      std::uint32_t p;
      switch (format) {
        case PixelFormat32bppPARGB:
          std::memcpy(&p, s + 4 * x, 4);
          if (!alpha) p = ArgbToPremultiplied(PremultipliedToArgb(p)) | 0xFF000000u;
          break;
        case PixelFormat32bppARGB: {
          ARGB v;
          std::memcpy(&v, s + 4 * x, 4);
          p = alpha ? ArgbToPremultiplied(v) : (v | 0xFF000000u);
          break;
        }
        case PixelFormat32bppRGB: {
          ARGB v;
          std::memcpy(&v, s + 4 * x, 4);
          p = v | 0xFF000000u;
          break;
        }
        default:
          p = 0xFF000000u | static_cast<std::uint32_t>(s[3 * x]) | (static_cast<std::uint32_t>(s[3 * x + 1]) << 8) |
              (static_cast<std::uint32_t>(s[3 * x + 2]) << 16);
          break;
      }
      std::memcpy(row + 4 * x, &p, 4);
    }
  }
  cairo_surface_mark_dirty(store.surface);
}

}  // namespace

// Decoded images: at most 16,384 pixels a side and 16 Mi pixels (64 MiB a copy).
constexpr png_uint_32 kLargestDecodedSide = 16384;
constexpr std::uint64_t kLargestDecodedPixels = 4096ull * 4096ull;

Status DecodeImage(const BYTE* data, size_t size, GpImage** image) {
  static const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size < 8 || std::memcmp(data, kPngSignature, 8) != 0) return UnknownImageFormat;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    png_image_free(&png);
    return InvalidParameter;
  }
  // The header alone decides the allocations below (a file of a few bytes
  // can claim 32,767 by 32,767 pixels): refuse sizes far beyond any the
  // editor draws before anything is allocated for them.
  if (png.width > kLargestDecodedSide || png.height > kLargestDecodedSide ||
      static_cast<std::uint64_t>(png.width) * png.height > kLargestDecodedPixels) {
    png_image_free(&png);
    return OutOfMemory;
  }
  const bool has_alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.format = PNG_FORMAT_BGRA;
  const int width = static_cast<int>(png.width);
  const int height = static_cast<int>(png.height);
  Status status = Ok;
  GpBitmap* bitmap = NewBitmap(width, height, PixelFormat32bppARGB, &status);
  if (bitmap == nullptr) {
    png_image_free(&png);
    return status;
  }
  std::vector<BYTE> rows(static_cast<size_t>(width) * 4 * height);
  if (!png_image_finish_read(&png, nullptr, rows.data(), width * 4, nullptr)) {
    png_image_free(&png);
    delete bitmap;
    return InvalidParameter;
  }
  WritePixels(*bitmap->pixels, Rect(0, 0, width, height), PixelFormat32bppARGB, rows.data(), width * 4);
  bitmap->format = has_alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  bitmap->raw_format = kImageFormatPng;
  *image = bitmap;
  return Ok;
}

Status EncodePng(GpImage* image, std::vector<BYTE>* out) {
  PixelStore& store = *image->pixels;
  std::lock_guard<std::mutex> lock(store.mutex);
  store.Import();
  const int width = store.width, height = store.height;
  std::vector<BYTE> rows(static_cast<size_t>(width) * 4 * height);
  // Straight alpha, as PNG stores it.
  ReadPixels(store, Rect(0, 0, width, height), PixelFormat32bppARGB, rows.data(), width * 4);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rows.data(), width * 4, nullptr)) {
    png_image_free(&png);
    return GenericError;
  }
  out->resize(size);
  if (!png_image_write_to_memory(&png, out->data(), &size, 0, rows.data(), width * 4, nullptr)) {
    png_image_free(&png);
    return GenericError;
  }
  out->resize(size);
  return Ok;
}

}  // namespace detail

namespace DllExports {
namespace {

GpBitmap* AsBitmap(GpImage* image) { return static_cast<GpBitmap*>(image); }

const WCHAR kPngCodecName[] = L"Built-in PNG Codec";
const WCHAR kPngDescription[] = L"PNG";
const WCHAR kPngExtension[] = L"*.PNG";
const WCHAR kPngMime[] = L"image/png";
const BYTE kPngSig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
const BYTE kPngMask[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

ImageCodecInfo PngCodec() {
  ImageCodecInfo info{};
  info.Clsid = kPngEncoderClsid;
  info.FormatID = kImageFormatPng;
  info.CodecName = kPngCodecName;
  info.DllName = nullptr;
  info.FormatDescription = kPngDescription;
  info.FilenameExtension = kPngExtension;
  info.MimeType = kPngMime;
  info.Flags = 0x00010007;  // encoder | decoder | supports bitmap | built-in
  info.Version = 1;
  info.SigCount = 1;
  info.SigSize = 8;
  info.SigPattern = kPngSig;
  info.SigMask = kPngMask;
  return info;
}

Status ReadWholeStream(IStream* stream, std::vector<BYTE>* bytes) {
  BYTE chunk[16384];
  for (;;) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return Win32Error;
    bytes->insert(bytes->end(), chunk, chunk + got);
    if (got < sizeof chunk) return Ok;
  }
}

Status LoadFile(const WCHAR* filename, std::vector<BYTE>* bytes) {
  const std::string path = detail::WideToUtf8(filename, -1);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return FileNotFound;
  BYTE chunk[16384];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  std::fclose(file);
  return Ok;
}

}  // namespace

GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap) {
  if (bitmap == nullptr) return InvalidParameter;
  *bitmap = nullptr;
  HX_REQUIRE_INIT();
  Status status = Ok;
  if (scan0 == nullptr) {
    *bitmap = detail::NewBitmap(width, height, format, &status);
    return status;
  }
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return InvalidParameter;
  if (stride < 0) return NotImplemented;  // bottom-up memory
  if (!detail::SupportedFormat(format) || format == PixelFormat24bppRGB) return NotImplemented;
  if (stride % 4 != 0 || stride < width * 4) return InvalidParameter;
  if (format == PixelFormat32bppARGB) {
    // Straight alpha in the caller's memory: draw on a premultiplied copy.
    GpBitmap* b = detail::NewBitmap(width, height, format, &status);
    if (b == nullptr) return status;
    b->pixels->external_argb = scan0;
    b->pixels->external_stride = stride;
    b->pixels->Import();
    *bitmap = b;
    return Ok;
  }
  const cairo_format_t cf = format == PixelFormat32bppPARGB ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(scan0, cf, width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return InvalidParameter;
  }
  auto* b = new GpBitmap;
  b->pixels = std::make_shared<detail::PixelStore>();
  b->pixels->surface = surface;
  b->pixels->width = width;
  b->pixels->height = height;
  b->format = format;
  b->raw_format = detail::kImageFormatMemoryBmp;
  *bitmap = b;
  return Ok;
}

GpStatus GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap) {
  if (target == nullptr) return InvalidParameter;
  return GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, bitmap);
}

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image) {
  if (stream == nullptr || image == nullptr) return InvalidParameter;
  *image = nullptr;
  HX_REQUIRE_INIT();
  std::vector<BYTE> bytes;
  const Status status = ReadWholeStream(stream, &bytes);
  if (status != Ok) return status;
  return detail::DecodeImage(bytes.data(), bytes.size(), image);
}

GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
  if (bitmap == nullptr) return InvalidParameter;
  GpImage* image = nullptr;
  const Status status = GdipLoadImageFromStream(stream, &image);
  *bitmap = AsBitmap(image);
  return status;
}

GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image) {
  if (filename == nullptr || image == nullptr) return InvalidParameter;
  *image = nullptr;
  HX_REQUIRE_INIT();
  std::vector<BYTE> bytes;
  const Status status = LoadFile(filename, &bytes);
  if (status != Ok) return status;
  return detail::DecodeImage(bytes.data(), bytes.size(), image);
}

GpStatus GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap) {
  if (bitmap == nullptr) return InvalidParameter;
  GpImage* image = nullptr;
  const Status status = GdipLoadImageFromFile(filename, &image);
  *bitmap = AsBitmap(image);
  return status;
}

GpStatus GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* src,
                              GpBitmap** dst) {
  if (src == nullptr || dst == nullptr) return InvalidParameter;
  *dst = nullptr;
  detail::PixelStore& store = *src->pixels;
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > store.width || y + height > store.height) {
    return InvalidParameter;
  }
  if (format == PixelFormatDontCare) format = src->format;
  Status status = Ok;
  GpBitmap* b = detail::NewBitmap(width, height, format, &status);
  if (b == nullptr) return status;
  std::vector<BYTE> rows(static_cast<size_t>(width) * 4 * height);
  {
    std::lock_guard<std::mutex> lock(store.mutex);
    store.Import();
    detail::ReadPixels(store, Rect(x, y, width, height), PixelFormat32bppPARGB, rows.data(), width * 4);
  }
  detail::WritePixels(*b->pixels, Rect(0, 0, width, height), PixelFormat32bppPARGB, rows.data(), width * 4);
  b->dpi_x = src->dpi_x;
  b->dpi_y = src->dpi_y;
  *dst = b;
  return Ok;
}

GpStatus GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* src,
                             GpBitmap** dst) {
  return GdipCloneBitmapAreaI(static_cast<INT>(x), static_cast<INT>(y), static_cast<INT>(width),
                              static_cast<INT>(height), format, src, dst);
}

GpStatus GdipCloneImage(GpImage* image, GpImage** clone) {
  if (image == nullptr || clone == nullptr) return InvalidParameter;
  GpBitmap* b = nullptr;
  const Status status = GdipCloneBitmapAreaI(0, 0, image->pixels->width, image->pixels->height, image->format,
                                             AsBitmap(image), &b);
  if (b != nullptr) b->raw_format = image->raw_format;
  *clone = b;
  return status;
}

GpStatus GdipDisposeImage(GpImage* image) {
  if (image == nullptr) return InvalidParameter;
  delete image;
  return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
  if (image == nullptr || width == nullptr) return InvalidParameter;
  *width = static_cast<UINT>(image->pixels->width);
  return Ok;
}
GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
  if (image == nullptr || height == nullptr) return InvalidParameter;
  *height = static_cast<UINT>(image->pixels->height);
  return Ok;
}
GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
  if (image == nullptr || format == nullptr) return InvalidParameter;
  *format = image->format;
  return Ok;
}
GpStatus GdipGetImageType(GpImage* image, ImageType* type) {
  if (image == nullptr || type == nullptr) return InvalidParameter;
  *type = ImageTypeBitmap;
  return Ok;
}
GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format) {
  if (image == nullptr || format == nullptr) return InvalidParameter;
  *format = image->raw_format;
  return Ok;
}
GpStatus GdipGetImageBounds(GpImage* image, GpRectF* rect, GpUnit* unit) {
  if (image == nullptr || rect == nullptr || unit == nullptr) return InvalidParameter;
  *rect = RectF(0, 0, static_cast<REAL>(image->pixels->width), static_cast<REAL>(image->pixels->height));
  *unit = UnitPixel;
  return Ok;
}
GpStatus GdipGetImageDimension(GpImage* image, REAL* width, REAL* height) {
  if (image == nullptr || width == nullptr || height == nullptr) return InvalidParameter;
  // GDI+ gives pixels for bitmaps.
  *width = static_cast<REAL>(image->pixels->width);
  *height = static_cast<REAL>(image->pixels->height);
  return Ok;
}
GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
  if (image == nullptr || resolution == nullptr) return InvalidParameter;
  *resolution = image->dpi_x;
  return Ok;
}
GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
  if (image == nullptr || resolution == nullptr) return InvalidParameter;
  *resolution = image->dpi_y;
  return Ok;
}
GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) {
  if (bitmap == nullptr || !(xdpi > 0) || !(ydpi > 0)) return InvalidParameter;
  bitmap->dpi_x = xdpi;
  bitmap->dpi_y = ydpi;
  return Ok;
}

// Writes the six public fields of BitmapData and nothing else.
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                            BitmapData* locked) {
  if (bitmap == nullptr || locked == nullptr) return InvalidParameter;
  if ((flags & (ImageLockModeRead | ImageLockModeWrite)) == 0) return InvalidParameter;
  detail::PixelStore& store = *bitmap->pixels;
  const Rect r = rect != nullptr ? *rect : Rect(0, 0, store.width, store.height);
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.Width > store.width - r.X ||
      r.Height > store.height - r.Y) {
    return InvalidParameter;
  }
  if (!detail::SupportedFormat(format)) return NotImplemented;
  if (bitmap->lock.active) return WrongState;
  const INT row_bytes = r.Width * static_cast<INT>(GetPixelFormatSize(format) / 8);
  GpImage::Lock lock;
  lock.rect = r;
  lock.flags = flags;
  lock.format = format;
  if (flags & ImageLockModeUserInputBuf) {
    if (locked->Scan0 == nullptr || locked->Stride < row_bytes) return InvalidParameter;
    lock.scan0 = locked->Scan0;
    lock.stride = locked->Stride;
  } else if (format == PixelFormat32bppPARGB && store.external_argb == nullptr && store.HasAlpha()) {
    // The surface's own layout: the caller gets the surface's rows, with
    // nothing to copy either way (as GDI+ hands out a bitmap's memory when
    // the formats agree).
    std::lock_guard<std::mutex> guard(store.mutex);
    cairo_surface_flush(store.surface);
    BYTE* data = cairo_image_surface_get_data(store.surface);
    if (data == nullptr) return OutOfMemory;
    lock.stride = cairo_image_surface_get_stride(store.surface);
    lock.scan0 = data + static_cast<size_t>(r.Y) * lock.stride + 4 * static_cast<size_t>(r.X);
    lock.direct = true;
  } else {
    lock.stride = (row_bytes + 3) & ~3;
    lock.buffer.assign(static_cast<size_t>(lock.stride) * r.Height, 0);
    lock.scan0 = lock.buffer.data();
  }
  if ((flags & ImageLockModeRead) && !lock.direct) {
    std::lock_guard<std::mutex> guard(store.mutex);
    store.Import();
    detail::ReadPixels(store, r, format, static_cast<BYTE*>(lock.scan0), lock.stride);
  }
  lock.active = true;
  bitmap->lock = std::move(lock);
  locked->Width = static_cast<UINT>(r.Width);
  locked->Height = static_cast<UINT>(r.Height);
  locked->Stride = bitmap->lock.stride;
  locked->PixelFormat = format;
  locked->Scan0 = bitmap->lock.scan0;
  locked->Reserved = 0;
  return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* locked) {
  if (bitmap == nullptr || locked == nullptr) return InvalidParameter;
  if (!bitmap->lock.active) return WrongState;
  GpImage::Lock& lock = bitmap->lock;
  if (lock.direct) {
    if (lock.flags & ImageLockModeWrite) {
      detail::PixelStore& store = *bitmap->pixels;
      std::lock_guard<std::mutex> guard(store.mutex);
      cairo_surface_mark_dirty_rectangle(store.surface, lock.rect.X, lock.rect.Y, lock.rect.Width, lock.rect.Height);
    }
  } else if (lock.flags & ImageLockModeWrite) {
    detail::PixelStore& store = *bitmap->pixels;
    std::lock_guard<std::mutex> guard(store.mutex);
    store.Import();
    detail::WritePixels(store, lock.rect, lock.format, static_cast<const BYTE*>(lock.scan0), lock.stride);
    store.Export();
  }
  lock = GpImage::Lock();
  return Ok;
}

GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
  if (bitmap == nullptr || color == nullptr) return InvalidParameter;
  detail::PixelStore& store = *bitmap->pixels;
  if (x < 0 || y < 0 || x >= store.width || y >= store.height) return InvalidParameter;
  std::lock_guard<std::mutex> guard(store.mutex);
  store.Import();
  detail::ReadPixels(store, Rect(x, y, 1, 1), PixelFormat32bppARGB, reinterpret_cast<BYTE*>(color), 4);
  return Ok;
}

GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
  if (bitmap == nullptr) return InvalidParameter;
  detail::PixelStore& store = *bitmap->pixels;
  if (x < 0 || y < 0 || x >= store.width || y >= store.height) return InvalidParameter;
  std::lock_guard<std::mutex> guard(store.mutex);
  store.Import();
  detail::WritePixels(store, Rect(x, y, 1, 1), PixelFormat32bppARGB, reinterpret_cast<const BYTE*>(&color), 4);
  store.Export();
  return Ok;
}

GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                             const EncoderParameters*) {
  if (image == nullptr || filename == nullptr || encoder == nullptr) return InvalidParameter;
  if (!(*encoder == kPngEncoderClsid)) return FileNotFound;  // no such encoder here
  std::vector<BYTE> png;
  const Status status = detail::EncodePng(image, &png);
  if (status != Ok) return status;
  const std::string path = detail::WideToUtf8(filename, -1);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return Win32Error;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const bool closed = std::fclose(file) == 0;
  return written && closed ? Ok : Win32Error;
}

GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* encoder, const EncoderParameters*) {
  if (image == nullptr || stream == nullptr || encoder == nullptr) return InvalidParameter;
  if (!(*encoder == kPngEncoderClsid)) return FileNotFound;
  std::vector<BYTE> png;
  const Status status = detail::EncodePng(image, &png);
  if (status != Ok) return status;
  if (png.size() > std::numeric_limits<ULONG>::max()) return ValueOverflow;
  ULONG written = 0;
  const HRESULT hr = stream->Write(png.data(), static_cast<ULONG>(png.size()), &written);
  return SUCCEEDED(hr) && written == png.size() ? Ok : Win32Error;
}

GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size) {
  if (count == nullptr || size == nullptr) return InvalidParameter;
  *count = 1;
  *size = sizeof(ImageCodecInfo);
  return Ok;
}
GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  if (encoders == nullptr || count != 1 || size != sizeof(ImageCodecInfo)) return GenericError;
  encoders[0] = PngCodec();
  return Ok;
}
GpStatus GdipGetImageDecodersSize(UINT* count, UINT* size) { return GdipGetImageEncodersSize(count, size); }
GpStatus GdipGetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders) {
  return GdipGetImageEncoders(count, size, decoders);
}

}  // namespace DllExports
}  // namespace Gdiplus
