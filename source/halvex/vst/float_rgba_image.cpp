// The image type and the box blur: plain computation, no GDI+.
#include "halvex/vst/float_rgba_image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "halvex/aligned_buffer.h"
#include "halvex/assert.h"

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
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t in = k + radius;
    const std::int64_t out = k - radius;
    const float* add = in < count ? src + in * step : nullptr;
    const float* sub = out >= 0 ? src + out * step : nullptr;
    float* d = dst + k * step;
    for (int c = 0; c < FloatRgbaImage::kChannels; ++c) {
      if (add != nullptr) sum[c] += static_cast<double>(add[c]);
      d[c] = static_cast<float>(sum[c] * f);
      if (sub != nullptr) sum[c] -= static_cast<double>(sub[c]);
    }
  }
}

FloatRgbaImage BoxBlur(const FloatRgbaImage& image, std::int32_t r) {
  const std::int32_t w = image.width();
  const std::int32_t h = image.height();
  if (image.empty()) return FloatRgbaImage(w, h);
  FloatRgbaImage columns(w, h);
  for (std::int32_t x = 0; x < w; ++x) {
    BoxBlurLine(image.pixel(x, 0), columns.pixel(x, 0), h, w, r);
  }
  FloatRgbaImage result(w, h);
  for (std::int32_t y = 0; y < h; ++y) {
    BoxBlurLine(columns.pixel(0, y), result.pixel(0, y), w, 1, r);
  }
  return result;
}

FloatRgbaImage BoxBlurRepeated(const FloatRgbaImage& image, std::int32_t r, std::int32_t iterations) {
  FloatRgbaImage result(image);
  for (std::int32_t i = 0; i < iterations; ++i) result = BoxBlur(result, r);
  return result;
}

}  // namespace halvex::vst
