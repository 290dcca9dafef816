// The image type, the box blur, and the conversions to and from GDI+
// bitmaps.
#include "halvex/vst/gui/float_rgba_image.h"

#include "gdiplus_api.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "halvex/aligned_buffer.h"
#include "halvex/assert.h"
#include "halvex/vst/gui/number_conversion.h"

namespace halvex::vst {
namespace {

float* AllocatePixels(std::size_t count) {
  if (count == 0) return nullptr;
  if (count > SIZE_MAX / (sizeof(float) * FloatRgbaImage::kChannels)) throw std::bad_alloc();
  // 64-byte aligned, so also 16-byte aligned for four-float vectors.
  return static_cast<float*>(AlignedCalloc(count * sizeof(float) * FloatRgbaImage::kChannels));
}

void FreePixels(float* data) {
  if (data != nullptr) AlignedFree(data);
}

}  // namespace

FloatRgbaImage::FloatRgbaImage(std::int32_t width, std::int32_t height) {
  HALVEX_ASSERT(width >= 0 && height >= 0);
  data_ = AllocatePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  width_ = width;
  height_ = height;
}

FloatRgbaImage::FloatRgbaImage(const FloatRgbaImage& other) { *this = other; }

FloatRgbaImage& FloatRgbaImage::operator=(const FloatRgbaImage& other) {
  // Copying onto itself would hand memcpy the same block twice.
  if (this == &other) return *this;
  resize(other.width_, other.height_);
  if (data_ != nullptr) {
    std::memcpy(data_, other.data_, pixelCount() * sizeof(float) * kChannels);
  }
  return *this;
}

FloatRgbaImage::FloatRgbaImage(FloatRgbaImage&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      data_(std::exchange(other.data_, nullptr)) {}

FloatRgbaImage& FloatRgbaImage::operator=(FloatRgbaImage&& other) noexcept {
  // A self-move would free the block it is about to keep.
  if (this == &other) return *this;
  FreePixels(data_);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  data_ = std::exchange(other.data_, nullptr);
  return *this;
}

FloatRgbaImage::~FloatRgbaImage() { FreePixels(data_); }

void FloatRgbaImage::resize(std::int32_t width, std::int32_t height) {
  HALVEX_ASSERT(width >= 0 && height >= 0);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count != pixelCount()) {
    float* block = AllocatePixels(count);
    FreePixels(data_);
    data_ = block;
  }
  width_ = width;
  height_ = height;
}

void BoxBlurLine(const float* src, float* dst, std::int32_t n, std::int32_t stride, std::int32_t r) {
  if (n <= 0) return;
  const std::int64_t radius = std::max<std::int32_t>(r, 0);
  const double f = 1.0 / static_cast<double>(2 * radius + 1);
  const std::int64_t count = n;
  const std::int64_t step = static_cast<std::int64_t>(stride) * FloatRgbaImage::kChannels;
  double sum[FloatRgbaImage::kChannels] = {0.0, 0.0, 0.0, 0.0};
  // Positions left of the line only add (pixels 0 .. r - 1), positions right
  // of it only subtract after the last write; doing just those additions, in
  // the same order, gives the same sums in time independent of r.
  const std::int64_t lead = std::min(radius, count);
  for (std::int64_t j = 0; j < lead; ++j) {
    const float* p = src + j * step;
    for (int c = 0; c < FloatRgbaImage::kChannels; ++c) sum[c] += static_cast<double>(p[c]);
  }
  // Three stretches: while pixels still enter on the right, while pixels
  // also leave on the left, and the rest; each step adds, writes, subtracts.
  auto steps = [&](std::int64_t from, std::int64_t to, bool add, bool sub) {
    for (std::int64_t k = from; k < to; ++k) {
      float* d = dst + k * step;
      if (add) {
        const float* in = src + (k + radius) * step;
        for (int c = 0; c < FloatRgbaImage::kChannels; ++c) sum[c] += static_cast<double>(in[c]);
      }
      for (int c = 0; c < FloatRgbaImage::kChannels; ++c) d[c] = static_cast<float>(sum[c] * f);
      if (sub) {
        const float* out = src + (k - radius) * step;
        for (int c = 0; c < FloatRgbaImage::kChannels; ++c) sum[c] -= static_cast<double>(out[c]);
      }
    }
  };
  const std::int64_t adding_until = std::max<std::int64_t>(count - radius, 0);  // k + r < n
  const std::int64_t first_leave = std::min(radius, count);                      // k - r >= 0
  const std::int64_t a = std::min(adding_until, first_leave);
  const std::int64_t b = std::max(adding_until, first_leave);
  steps(0, a, true, false);
  if (adding_until < first_leave) {
    steps(a, b, false, false);
  } else {
    steps(a, b, true, true);
  }
  steps(b, count, false, true);
}

namespace {

// BoxBlurLine down every column at once, sweeping row by row so that memory
// is read in order. Each column's sum sees the same additions and
// subtractions in the same order as BoxBlurLine would give it, so the
// result is identical.
void BoxBlurColumns(const FloatRgbaImage& src, FloatRgbaImage& dst, std::int32_t r) {
  const std::int64_t radius = std::max<std::int32_t>(r, 0);
  const double f = 1.0 / static_cast<double>(2 * radius + 1);
  const std::int64_t h = src.height();
  const std::size_t row = static_cast<std::size_t>(src.width()) * FloatRgbaImage::kChannels;
  std::vector<double> sums(row, 0.0);
  const std::int64_t lead = std::min(radius, h);
  for (std::int64_t j = 0; j < lead; ++j) {
    const float* p = src.pixel(0, static_cast<std::int32_t>(j));
    for (std::size_t i = 0; i < row; ++i) sums[i] += static_cast<double>(p[i]);
  }
  for (std::int64_t k = 0; k < h; ++k) {
    const std::int64_t in = k + radius;
    const std::int64_t out = k - radius;
    float* d = dst.pixel(0, static_cast<std::int32_t>(k));
    if (in < h) {
      const float* add = src.pixel(0, static_cast<std::int32_t>(in));
      for (std::size_t i = 0; i < row; ++i) sums[i] += static_cast<double>(add[i]);
    }
    for (std::size_t i = 0; i < row; ++i) d[i] = static_cast<float>(sums[i] * f);
    if (out >= 0) {
      const float* sub = src.pixel(0, static_cast<std::int32_t>(out));
      for (std::size_t i = 0; i < row; ++i) sums[i] -= static_cast<double>(sub[i]);
    }
  }
}

}  // namespace

namespace {

// BoxBlur into an image of the same size (not the source).
void BoxBlurInto(const FloatRgbaImage& image, FloatRgbaImage& result, std::vector<float>& line, std::int32_t r) {
  // Columns first, then rows. The row pass reads each row from a copy, so
  // the column result needs no image of its own (a large new block costs
  // more in page faults than the blur itself).
  BoxBlurColumns(image, result, r);
  line.resize(static_cast<std::size_t>(image.width()) * FloatRgbaImage::kChannels);
  for (std::int32_t y = 0; y < image.height(); ++y) {
    float* row = result.pixel(0, y);
    std::copy(row, row + line.size(), line.begin());
    BoxBlurLine(line.data(), row, image.width(), 1, r);
  }
}

}  // namespace

FloatRgbaImage BoxBlur(const FloatRgbaImage& image, std::int32_t r) {
  FloatRgbaImage result(image.width(), image.height());
  if (image.empty()) return result;
  std::vector<float> line;
  BoxBlurInto(image, result, line, r);
  return result;
}

FloatRgbaImage BoxBlurRepeated(const FloatRgbaImage& image, std::int32_t r, std::int32_t iterations) {
  FloatRgbaImage result(image);
  if (iterations <= 0 || result.empty()) return result;
  // Two images in turn, so repeating allocates nothing more.
  FloatRgbaImage other(image.width(), image.height());
  std::vector<float> line;
  for (std::int32_t i = 0; i < iterations; ++i) {
    BoxBlurInto(result, other, line, r);
    std::swap(result, other);
  }
  return result;
}

namespace {

constexpr float kByteToFloat = 0.003921569f;  // the float nearest 1 / 255

// Not less than 1 (and NaN) is 255, 0 and below is 0, else v * 255 truncated.
std::uint8_t FloatToByte(float v) {
  if (!(v < 1.0f)) return 255;
  if (v <= 0.0f) return 0;
  return static_cast<std::uint8_t>(v * 255.0f);
}

std::int32_t ImageSide(UINT side) {
  return side > static_cast<UINT>(std::numeric_limits<std::int32_t>::max()) ? 0 : static_cast<std::int32_t>(side);
}

}  // namespace

FloatRgbaImage ImageToFloatRgba(Gdiplus::Image& image) {
  const std::int32_t w = ImageSide(image.GetWidth());
  const std::int32_t h = ImageSide(image.GetHeight());
  FloatRgbaImage result(w, h);
  if (result.empty()) return result;
  Gdiplus::Bitmap bitmap(w, h, PixelFormat32bppPARGB);
  {
    Gdiplus::Graphics graphics(&bitmap);
    graphics.DrawImage(&image, 0, 0, w, h);
  }
  const Gdiplus::Rect rect(0, 0, w, h);
  Gdiplus::BitmapData locked;
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &locked) != Gdiplus::Ok) {
    return result;
  }
  for (std::int32_t y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride;
    float* out = result.pixel(0, y);
    for (std::int32_t i = 0; i < w * FloatRgbaImage::kChannels; ++i) out[i] = row[i] * kByteToFloat;
  }
  bitmap.UnlockBits(&locked);
  return result;
}

void CopyFloatRgbaToBitmap(const FloatRgbaImage& image, Gdiplus::Bitmap& bitmap) {
  if (image.empty()) return;
  const Gdiplus::Rect rect(0, 0, image.width(), image.height());
  Gdiplus::BitmapData locked;
  // A failed lock stays as the bitmap's last status; nothing is written.
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &locked) != Gdiplus::Ok) return;
  for (std::int32_t y = 0; y < image.height(); ++y) {
    auto* row = static_cast<std::uint8_t*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride;
    const float* in = image.pixel(0, y);
    for (std::int32_t i = 0; i < image.width() * FloatRgbaImage::kChannels; ++i) row[i] = FloatToByte(in[i]);
  }
  bitmap.UnlockBits(&locked);
}

Gdiplus::Bitmap* FloatRgbaImage::toBitmap() const {
  auto* bitmap = new Gdiplus::Bitmap(width_, height_, PixelFormat32bppPARGB);
  CopyFloatRgbaToBitmap(*this, *bitmap);
  return bitmap;
}

Gdiplus::Bitmap* BlurImage(Gdiplus::Image& image, double range, double scale, std::int32_t iterations) {
  FloatRgbaImage blurred = BoxBlurRepeated(ImageToFloatRgba(image), TruncateToInt32(range), iterations);
  // Brightness and opacity together; toBitmap clamps.
  const float factor = static_cast<float>(scale);
  float* data = blurred.data();
  const std::size_t count = blurred.pixelCount() * FloatRgbaImage::kChannels;
  for (std::size_t i = 0; i < count; ++i) data[i] *= factor;
  return blurred.toBitmap();
}

}  // namespace halvex::vst
